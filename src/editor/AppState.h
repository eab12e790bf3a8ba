#pragma once

#include "document/BinaryFileData.h"
#include "document/ElementEnums.h"
#include "document/KorvelElement.h"
#include "editor/FileFailure.h"
#include "editor/FileResult.h"
#include "editor/ToolType.h"
#include "platform/Preferences.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace korvel {

class AccountSession;
class AISettings;
class AuthManager;
class FileDialogs;
struct FileDialogRequest;
class History;
class ImageStore;
class Scene;

// The editor state of one window: active tool, selection, view transform,
// style defaults for new elements, the in-memory clipboard, undo
// availability, the current file and its save status. It owns the window's
// backend settings, account and image store for the life of the window.
//
// Every property has a change signal. A write notifies only when the value
// differs (a NaN always differs); the in-place changes clearSelection() and
// requestFitToView() always notify.
class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(ToolType activeTool READ activeTool WRITE setActiveTool NOTIFY activeToolChanged)
    Q_PROPERTY(QSet<QString> selectedElementIds READ selectedElementIds WRITE setSelectedElementIds NOTIFY selectedElementIdsChanged)
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(double scrollX READ scrollX WRITE setScrollX NOTIFY scrollXChanged)
    Q_PROPERTY(double scrollY READ scrollY WRITE setScrollY NOTIFY scrollYChanged)
    Q_PROPERTY(bool showPropertiesPanel READ showPropertiesPanel WRITE setShowPropertiesPanel NOTIFY showPropertiesPanelChanged)
    Q_PROPERTY(bool gridEnabled READ gridEnabled WRITE setGridEnabled NOTIFY gridEnabledChanged)
    Q_PROPERTY(QString canvasBackground READ canvasBackground WRITE setCanvasBackground NOTIFY canvasBackgroundChanged)
    Q_PROPERTY(bool shiftPressed READ shiftPressed WRITE setShiftPressed NOTIFY shiftPressedChanged)
    Q_PROPERTY(bool altPressed READ altPressed WRITE setAltPressed NOTIFY altPressedChanged)
    Q_PROPERTY(bool isEditingText READ isEditingText WRITE setIsEditingText NOTIFY isEditingTextChanged)
    Q_PROPERTY(std::optional<QString> editingElementId READ editingElementId WRITE setEditingElementId NOTIFY editingElementIdChanged)
    Q_PROPERTY(QString strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(QString backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(FillStyle fillStyle READ fillStyle WRITE setFillStyle NOTIFY fillStyleChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(StrokeStyle strokeStyle READ strokeStyle WRITE setStrokeStyle NOTIFY strokeStyleChanged)
    Q_PROPERTY(qint64 roughness READ roughness WRITE setRoughness NOTIFY roughnessChanged)
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(FontFamily fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(TextAlign textAlign READ textAlign WRITE setTextAlign NOTIFY textAlignChanged)
    Q_PROPERTY(QList<KorvelElement> clipboard READ clipboard WRITE setClipboard NOTIFY clipboardChanged)
    Q_PROPERTY(bool showAIPrompt READ showAIPrompt WRITE setShowAIPrompt NOTIFY showAIPromptChanged)
    Q_PROPERTY(QString aiPromptText READ aiPromptText WRITE setAiPromptText NOTIFY aiPromptTextChanged)
    Q_PROPERTY(bool aiIsProcessing READ aiIsProcessing WRITE setAiIsProcessing NOTIFY aiIsProcessingChanged)
    Q_PROPERTY(bool canUndo READ canUndo WRITE setCanUndo NOTIFY canUndoChanged)
    Q_PROPERTY(bool canRedo READ canRedo WRITE setCanRedo NOTIFY canRedoChanged)
    Q_PROPERTY(qint64 fitToViewRequest READ fitToViewRequest WRITE setFitToViewRequest NOTIFY fitToViewRequestChanged)
    Q_PROPERTY(std::optional<QUrl> currentFileURL READ currentFileURL WRITE setCurrentFileURL NOTIFY currentFileURLChanged)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges WRITE setHasUnsavedChanges NOTIFY hasUnsavedChangesChanged)
    Q_PROPERTY(std::optional<QString> customDocumentName READ customDocumentName WRITE setCustomDocumentName NOTIFY customDocumentNameChanged)
public:
    // Reads the grid, stroke width and dark mode preferences once, here. The
    // backend settings keep `preferences` for their own later load.
    // The window's account stands on `account`, the application's shared
    // ground (network, secrets, process-wide sign-out).
    AppState(const Preferences& preferences, AccountSession& account, QObject* parent = nullptr);
    // A window without the application (drawing tests): its account gets a
    // detached ground of its own that never reaches the keychain.
    explicit AppState(const Preferences& preferences, QObject* parent = nullptr);
    explicit AppState(QObject* parent = nullptr);
    ~AppState() override;

    // The owned objects are never replaced.
    AISettings& aiSettings() { return *m_aiSettings; }
    const AISettings& aiSettings() const { return *m_aiSettings; }
    AuthManager& auth() { return *m_auth; }
    const AuthManager& auth() const { return *m_auth; }
    ImageStore& images() { return *m_images; }
    const ImageStore& images() const { return *m_images; }

    ToolType activeTool() const { return m_activeTool; }
    void setActiveTool(ToolType tool);

    const QSet<QString>& selectedElementIds() const { return m_selectedElementIds; }
    void setSelectedElementIds(const QSet<QString>& ids);
    // Empties the selection and notifies even when it was already empty.
    void clearSelection();

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    double scrollX() const { return m_scrollX; }
    void setScrollX(double scrollX);
    double scrollY() const { return m_scrollY; }
    void setScrollY(double scrollY);
    QPointF scrollOffset() const { return {m_scrollX, m_scrollY}; }
    // Writes x, then y: only the coordinates that change notify.
    void setScrollOffset(QPointF offset);

    bool showPropertiesPanel() const { return m_showPropertiesPanel; }
    void setShowPropertiesPanel(bool show);
    bool gridEnabled() const { return m_gridEnabled; }
    void setGridEnabled(bool enabled);
    const QString& canvasBackground() const { return m_canvasBackground; }
    void setCanvasBackground(const QString& color);

    bool shiftPressed() const { return m_shiftPressed; }
    void setShiftPressed(bool pressed);
    bool altPressed() const { return m_altPressed; }
    void setAltPressed(bool pressed);

    bool isEditingText() const { return m_isEditingText; }
    void setIsEditingText(bool editing);
    const std::optional<QString>& editingElementId() const { return m_editingElementId; }
    void setEditingElementId(const std::optional<QString>& id);

    // Style defaults of new elements.
    const QString& strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QString& color);
    const QString& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QString& color);
    FillStyle fillStyle() const { return m_fillStyle; }
    void setFillStyle(FillStyle style);
    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);
    StrokeStyle strokeStyle() const { return m_strokeStyle; }
    void setStrokeStyle(StrokeStyle style);
    qint64 roughness() const { return m_roughness; }
    void setRoughness(qint64 roughness);
    // In percent, 0 to 100; elements store it divided by 100.
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    FontFamily fontFamily() const { return m_fontFamily; }
    void setFontFamily(FontFamily family);
    TextAlign textAlign() const { return m_textAlign; }
    void setTextAlign(TextAlign align);

    // Value copies of the elements last copied in this window.
    const QList<KorvelElement>& clipboard() const { return m_clipboard; }
    void setClipboard(const QList<KorvelElement>& elements);

    bool showAIPrompt() const { return m_showAIPrompt; }
    void setShowAIPrompt(bool show);
    const QString& aiPromptText() const { return m_aiPromptText; }
    void setAiPromptText(const QString& text);
    bool aiIsProcessing() const { return m_aiIsProcessing; }
    void setAiIsProcessing(bool processing);

    // Copies of the history's stack states, refreshed by whoever calls it.
    bool canUndo() const { return m_canUndo; }
    void setCanUndo(bool canUndo);
    bool canRedo() const { return m_canRedo; }
    void setCanRedo(bool canRedo);

    // A counter the canvas watches: each increase asks it to fit the drawing.
    qint64 fitToViewRequest() const { return m_fitToViewRequest; }
    void setFitToViewRequest(qint64 request);
    // Adds 1; always notifies.
    void requestFitToView();

    const std::optional<QUrl>& currentFileURL() const { return m_currentFileURL; }
    void setCurrentFileURL(const std::optional<QUrl>& url);
    bool hasUnsavedChanges() const { return m_hasUnsavedChanges; }
    void setHasUnsavedChanges(bool unsaved);
    const std::optional<QString>& customDocumentName() const { return m_customDocumentName; }
    void setCustomDocumentName(const std::optional<QString>& name);

    // The name the user gave, else the current file's name without its
    // extension, else "Untitled Drawing".
    QString documentName() const;
    // "Unsaved changes", "Not saved yet" or "All changes saved".
    QString saveStatusText() const;
    // The zoom in percent, truncated toward zero; a NaN zoom gives 0 and
    // values beyond the integer range give its nearest end.
    qint64 zoomPercentage() const;

    // Edit operations of the canvas keys and the lock tool. Each that changes
    // the drawing records one undo step. Copies made by duplicate and paste
    // lie 20 right of and 20 below their sources, with new ids, seeds and
    // version nonces, version 1, and bindings that only tie copies made
    // together.
    void duplicateSelected(Scene& scene, History& history);
    // Copies the selected non-deleted elements, with the embedded images they
    // name, into the in-memory clipboard; with nothing selected it empties it.
    void copySelected(const Scene& scene);
    void lockSelected(Scene& scene, History& history);
    void unlockAll(Scene& scene, History& history);
    // Also puts back the clipboard's images that the store no longer holds.
    void pasteFromClipboard(Scene& scene, History& history);

    // Captures the change into `history` and copies its undo and redo
    // availability into canUndo and canRedo.
    void recordUndoStep(Scene& scene, History& history);

    // File operations of the title bar; the panels come from `dialogs`.
    // Every write goes through a temporary file, so a failed save leaves the
    // file on disk as it was. A write, open or export that the user asked
    // for and that could not be done emits fileOperationFailed(); a
    // cancelled panel says nothing.
    //
    // Writes the drawing to the current file, or asks for one as
    // saveFileAs() does when there is none. Embedded images that no element
    // names are dropped first. A successful write clears hasUnsavedChanges.
    void saveFile(Scene& scene, FileDialogs& dialogs);
    // Asks for a file, proposing "Untitled.korvel", and writes the drawing to
    // it; the file becomes the current one only when the write succeeded.
    void saveFileAs(Scene& scene, FileDialogs& dialogs);
    // Puts `elements` and their pictures in place of the drawing, with
    // nothing selected, and tells drawingReplaced() so that what was kept
    // for the old drawing is let go.
    void replaceDrawing(Scene& scene, const QList<KorvelElement>& elements, const FileMap& files);
    // Asks for a document and replaces the drawing and its images with it;
    // it becomes the current file, named after itself, with nothing selected
    // and no unsaved changes. The history and the view settings stay. A file
    // that is not a readable document changes nothing. True when a document
    // replaced the drawing.
    bool openFile(Scene& scene, FileDialogs& dialogs);
    // Render the drawing now and ask where to save it once the calling event
    // has been handled. An empty drawing gives no PNG and so no panel, only
    // the failure.
    void exportPNG(const Scene& scene, FileDialogs& dialogs);
    void exportSVG(const Scene& scene, FileDialogs& dialogs);

signals:
    void activeToolChanged();
    void selectedElementIdsChanged();
    void zoomChanged();
    void scrollXChanged();
    void scrollYChanged();
    void showPropertiesPanelChanged();
    void gridEnabledChanged();
    void canvasBackgroundChanged();
    void shiftPressedChanged();
    void altPressedChanged();
    void isEditingTextChanged();
    void editingElementIdChanged();
    void strokeColorChanged();
    void backgroundColorChanged();
    void fillStyleChanged();
    void strokeWidthChanged();
    void strokeStyleChanged();
    void roughnessChanged();
    void opacityChanged();
    void fontSizeChanged();
    void fontFamilyChanged();
    void textAlignChanged();
    void clipboardChanged();
    void showAIPromptChanged();
    void aiPromptTextChanged();
    void aiIsProcessingChanged();
    void canUndoChanged();
    void canRedoChanged();
    void fitToViewRequestChanged();
    void currentFileURLChanged();
    void hasUnsavedChangesChanged();
    void customDocumentNameChanged();
    // A file operation above could not be done; the window tells the user.
    void fileOperationFailed(const korvel::FileFailure& failure);
    // Another drawing took the place of the one shown (opened, new, loaded).
    void drawingReplaced();

private:
    AppState(const Preferences& preferences, AccountSession* account,
             std::unique_ptr<AccountSession> detachedAccount, QObject* parent);
    void readPreferences(const Preferences& preferences);
    // Prunes the image store and writes the document to `path`.
    FileResult writeDocument(Scene& scene, const QString& path);
    void reportFailure(FileFailure::Action action, const QString& path, const FileResult& result);
    void exportLater(FileDialogs& dialogs, const FileDialogRequest& request, const QByteArray& bytes);

    std::unique_ptr<AccountSession> m_detachedAccount;
    AISettings* m_aiSettings;
    AuthManager* m_auth;
    ImageStore* m_images;
    ToolType m_activeTool = ToolType::select;
    QSet<QString> m_selectedElementIds;
    double m_zoom = 1.0;
    double m_scrollX = 0;
    double m_scrollY = 0;
    bool m_showPropertiesPanel = true;
    bool m_gridEnabled = true;
    QString m_canvasBackground = QStringLiteral("#ffffff");
    bool m_shiftPressed = false;
    bool m_altPressed = false;
    bool m_isEditingText = false;
    std::optional<QString> m_editingElementId;
    QString m_strokeColor = QStringLiteral("#1e1e1e");
    QString m_backgroundColor = QStringLiteral("transparent");
    FillStyle m_fillStyle = FillStyle::solid;
    double m_strokeWidth = 2.0;
    StrokeStyle m_strokeStyle = StrokeStyle::solid;
    qint64 m_roughness = 1;
    double m_opacity = 100;
    double m_fontSize = 20;
    FontFamily m_fontFamily = FontFamily::handDrawn;
    TextAlign m_textAlign = TextAlign::left;
    QList<KorvelElement> m_clipboard;
    // The embedded images the clipboard's elements name, kept with them so
    // that a paste after the drawing was replaced still has their bytes.
    FileMap m_clipboardFiles;
    bool m_showAIPrompt = false;
    QString m_aiPromptText;
    bool m_aiIsProcessing = false;
    bool m_canUndo = false;
    bool m_canRedo = false;
    qint64 m_fitToViewRequest = 0;
    std::optional<QUrl> m_currentFileURL;
    bool m_hasUnsavedChanges = false;
    std::optional<QString> m_customDocumentName;
};

} // namespace korvel
