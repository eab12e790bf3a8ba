/*
 * Turns writes to one window's editor state into change signals: a setter hands its member and the
 * new value to a store() overload, which writes the member and tells whether it differed, and the
 * setter emits on that answer. The constructors meet in the private one, which builds the owned
 * objects and then lays the stored preferences over the header's defaults. Document name, save
 * status and zoom percentage are worked out from the members at each call and have no signal of
 * their own, so whoever shows them must watch the signals of the members they read.
 */
#include "editor/AppState.h"

#include "account/AISettings.h"
#include "account/AccountSession.h"
#include "account/AuthManager.h"
#include "document/ImageStore.h"
#include "document/TextEquality.h"
#include "editor/PreferenceKeys.h"

#include <cmath>
#include <limits>

namespace korvel {

namespace {

// Stores `value` and tells whether it differs from what was there. Doubles
// compare with ==, so a NaN always differs; texts compare canonically.
template <typename T>
bool store(T& field, const T& value)
{
    // Compared before the assignment, since afterwards both sides would be equal. Writing zoom 1.0
    // over 1.0 gives false and no signal; writing 1.5 gives true.
    const bool changed = !(field == value);
    field = value;
    return changed;
}

// For a QString member, overload resolution prefers this plain function to the template, so the
// text is compared canonically and not with ==.
bool store(QString& field, const QString& value)
{
    const bool changed = !canonicallyEqual(field, value);
    // The new code units are stored even when the answer is false: a precomposed "é" replaces "e"
    // + combining acute without a signal.
    field = value;
    return changed;
}

bool store(std::optional<QString>& field, const std::optional<QString>& value)
{
    // The second half is reached only when both are set or both are empty, so testing `field`
    // alone makes both dereferences valid. Going from no value to an empty text counts as a
    // change.
    const bool changed = field.has_value() != value.has_value() || (field && !canonicallyEqual(*field, *value));
    field = value;
    return changed;
}

} // namespace

AppState::AppState(const Preferences& preferences, AccountSession& account, QObject* parent)
    : AppState(preferences, &account, nullptr, parent)
{
}

// The detached account is made before the private constructor runs and handed over to it, so this
// object owns it and must outlive its use by m_auth.
AppState::AppState(const Preferences& preferences, QObject* parent)
    : AppState(preferences, nullptr, AccountSession::detached(), parent)
{
}

// Exactly one of `account` and `detachedAccount` is set by the callers. Members are initialized in
// the order the header declares them, so m_detachedAccount must stay declared before m_auth, whose
// initializer dereferences it.
AppState::AppState(const Preferences& preferences, AccountSession* account,
                   std::unique_ptr<AccountSession> detachedAccount, QObject* parent)
    : QObject(parent)
    , m_detachedAccount(std::move(detachedAccount))
    , m_aiSettings(new AISettings(preferences, this))
    , m_auth(new AuthManager(account ? *account : *m_detachedAccount, preferences, this))
    , m_images(new ImageStore(this))
{
    readPreferences(preferences);
}

// ~QObject deletes the children only after this class's members, m_detachedAccount among them, are
// gone. Deleting m_auth here moves it ahead of them; a deleted child leaves its parent's list, so
// it is not deleted twice.
AppState::~AppState()
{
    // The account goes before a detached ground it stands on.
    delete m_auth;
}

AppState::AppState(QObject* parent)
    : AppState(Preferences::standard(), parent)
{
}

// Writes the members directly and emits nothing, as it runs during construction, before anyone can
// connect. A missing grid key keeps the default of true.
void AppState::readPreferences(const Preferences& preferences)
{
    // A stored value that does not read as a Boolean counts as false.
    if (preferences.contains(PreferenceKeys::gridDefault))
        m_gridEnabled = preferences.boolValue(PreferenceKeys::gridDefault).value_or(false);
    // Every saved document carries this width into its elements, and a
    // document with a non-finite number cannot be written.
    const double strokeWidth = preferences.doubleValue(PreferenceKeys::defaultStrokeWidth).value_or(0);
    // A missing or unreadable width arrives as 0 and fails this test, as do -3 and infinity; the
    // default of 2.0 then stays.
    if (std::isfinite(strokeWidth) && strokeWidth > 0)
        m_strokeWidth = strokeWidth;
    if (preferences.boolValue(PreferenceKeys::darkMode).value_or(false))
        m_canvasBackground = QStringLiteral("#1e1e1e");
}

void AppState::setActiveTool(ToolType tool)
{
    if (store(m_activeTool, tool))
        emit activeToolChanged();
}

// The sets compare without regard to order, and their ids by exact code units, not canonically as
// single texts do.
void AppState::setSelectedElementIds(const QSet<QString>& ids)
{
    if (store(m_selectedElementIds, ids))
        emit selectedElementIdsChanged();
}

void AppState::clearSelection()
{
    m_selectedElementIds.clear();
    emit selectedElementIdsChanged();
}

// Takes the value unclamped. A NaN is stored and notifies on each write, because NaN == NaN is
// false; zoomPercentage() has a case for it.
void AppState::setZoom(double zoom)
{
    if (store(m_zoom, zoom))
        emit zoomChanged();
}

void AppState::setScrollX(double scrollX)
{
    if (store(m_scrollX, scrollX))
        emit scrollXChanged();
}

void AppState::setScrollY(double scrollY)
{
    if (store(m_scrollY, scrollY))
        emit scrollYChanged();
}

void AppState::setScrollOffset(QPointF offset)
{
    // Both are stored before either is told, so that no one sees the view
    // half moved.
    const bool x = store(m_scrollX, offset.x());
    // Kept as a statement of its own: joined to the first store() with ||, a changed x would leave
    // y unwritten. Moving from (10, 5) to (10, 8) emits scrollYChanged() alone.
    const bool y = store(m_scrollY, offset.y());
    if (x)
        emit scrollXChanged();
    if (y)
        emit scrollYChanged();
}

void AppState::setShowPropertiesPanel(bool show)
{
    if (store(m_showPropertiesPanel, show))
        emit showPropertiesPanelChanged();
}

void AppState::setGridEnabled(bool enabled)
{
    if (store(m_gridEnabled, enabled))
        emit gridEnabledChanged();
}

void AppState::setCanvasBackground(const QString& color)
{
    if (store(m_canvasBackground, color))
        emit canvasBackgroundChanged();
}

void AppState::setShiftPressed(bool pressed)
{
    if (store(m_shiftPressed, pressed))
        emit shiftPressedChanged();
}

void AppState::setAltPressed(bool pressed)
{
    if (store(m_altPressed, pressed))
        emit altPressedChanged();
}

void AppState::setIsEditingText(bool editing)
{
    if (store(m_isEditingText, editing))
        emit isEditingTextChanged();
}

void AppState::setEditingElementId(const std::optional<QString>& id)
{
    if (store(m_editingElementId, id))
        emit editingElementIdChanged();
}

void AppState::setStrokeColor(const QString& color)
{
    if (store(m_strokeColor, color))
        emit strokeColorChanged();
}

void AppState::setBackgroundColor(const QString& color)
{
    if (store(m_backgroundColor, color))
        emit backgroundColorChanged();
}

void AppState::setFillStyle(FillStyle style)
{
    if (store(m_fillStyle, style))
        emit fillStyleChanged();
}

void AppState::setStrokeWidth(double width)
{
    if (store(m_strokeWidth, width))
        emit strokeWidthChanged();
}

void AppState::setStrokeStyle(StrokeStyle style)
{
    if (store(m_strokeStyle, style))
        emit strokeStyleChanged();
}

void AppState::setRoughness(qint64 roughness)
{
    if (store(m_roughness, roughness))
        emit roughnessChanged();
}

void AppState::setOpacity(double opacity)
{
    if (store(m_opacity, opacity))
        emit opacityChanged();
}

void AppState::setFontSize(double size)
{
    if (store(m_fontSize, size))
        emit fontSizeChanged();
}

void AppState::setFontFamily(FontFamily family)
{
    if (store(m_fontFamily, family))
        emit fontFamilyChanged();
}

void AppState::setTextAlign(TextAlign align)
{
    if (store(m_textAlign, align))
        emit textAlignChanged();
}

// Replaces the elements only. Their images lie in m_clipboardFiles, which copySelected() fills
// before it calls this.
void AppState::setClipboard(const QList<KorvelElement>& elements)
{
    if (store(m_clipboard, elements))
        emit clipboardChanged();
}

void AppState::setShowAIPrompt(bool show)
{
    if (store(m_showAIPrompt, show))
        emit showAIPromptChanged();
}

void AppState::setAiPromptText(const QString& text)
{
    if (store(m_aiPromptText, text))
        emit aiPromptTextChanged();
}

void AppState::setAiIsProcessing(bool processing)
{
    if (store(m_aiIsProcessing, processing))
        emit aiIsProcessingChanged();
}

void AppState::setCanUndo(bool canUndo)
{
    if (store(m_canUndo, canUndo))
        emit canUndoChanged();
}

void AppState::setCanRedo(bool canRedo)
{
    if (store(m_canRedo, canRedo))
        emit canRedoChanged();
}

void AppState::setFitToViewRequest(qint64 request)
{
    if (store(m_fitToViewRequest, request))
        emit fitToViewRequestChanged();
}

void AppState::requestFitToView()
{
    // An increment changes the value by itself, so store() is not needed: from 0 the first request
    // gives 1.
    ++m_fitToViewRequest;
    emit fitToViewRequestChanged();
}

void AppState::setCurrentFileURL(const std::optional<QUrl>& url)
{
    if (store(m_currentFileURL, url))
        emit currentFileURLChanged();
}

void AppState::setHasUnsavedChanges(bool unsaved)
{
    if (store(m_hasUnsavedChanges, unsaved))
        emit hasUnsavedChangesChanged();
}

void AppState::setCustomDocumentName(const std::optional<QString>& name)
{
    if (store(m_customDocumentName, name))
        emit customDocumentNameChanged();
}

QString AppState::documentName() const
{
    // An empty custom name counts as none and falls through to the file's name.
    if (m_customDocumentName && !m_customDocumentName->isEmpty())
        return *m_customDocumentName;
    if (!m_currentFileURL)
        return QStringLiteral("Untitled Drawing");
    const QString fileName = m_currentFileURL->fileName();
    // A leading dot starts a hidden file's name, not an extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // "plan.v2.korvel" has its last dot at index 7 and gives "plan.v2". ".korvel" (index 0) and
    // "notes" (index -1) are returned whole.
    return dot > 0 ? fileName.left(dot) : fileName;
}

QString AppState::saveStatusText() const
{
    // Tested before the file, so a drawing that has changes but no file yet reads "Unsaved
    // changes" and not "Not saved yet".
    if (m_hasUnsavedChanges)
        return QStringLiteral("Unsaved changes");
    if (!m_currentFileURL)
        return QStringLiteral("Not saved yet");
    return QStringLiteral("All changes saved");
}

qint64 AppState::zoomPercentage() const
{
    // A zoom of 0.755 gives 75.5 and is returned as 75. The tests below keep from the final cast
    // the values for which converting a double to an integer is undefined.
    const double percent = m_zoom * 100;
    // NaN has to be caught first: it compares false with everything, so it would pass both range
    // tests and reach the cast.
    if (std::isnan(percent))
        return 0;
    // 2^63 is the first double beyond the range; -2^63 itself is inside it.
    constexpr double limit = 9223372036854775808.0;
    // The test includes equality because the limit itself is one more than the largest qint64.
    if (percent >= limit)
        return std::numeric_limits<qint64>::max();
    if (percent < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(percent);
}

} // namespace korvel
