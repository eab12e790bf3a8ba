/*
 * Edits plain text in a QTextEdit that reports how typing ends and fits its height to its content.
 * A key first arrives as a ShortcutOverride, where claimsKey() decides whether shortcuts may have
 * it, then as a key press that emits a signal or edits the document. Document changes lead to
 * growToText(), which leaves the width alone.
 */
#include "canvas/InPlaceTextEditor.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPalette>
#include <QScrollBar>
#include <cmath>

namespace korvel {

InPlaceTextEditor::InPlaceTextEditor(
    const QString& text, const QFont& font, const QColor& color, int minimumHeight, QWidget* parent)
    : QTextEdit(parent)
    , m_minimumHeight(minimumHeight)
{
    setAcceptRichText(false);
    setFrameStyle(QFrame::NoFrame);
    setContentsMargins(0, 0, 0, 0);
    setViewportMargins(0, 0, 0, 0);
    // The document has a margin of its own, apart from the widget's, that would push the glyphs
    // inwards.
    document()->setDocumentMargin(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Window, Qt::transparent);
    colours.setColor(QPalette::Text, color);
    setPalette(colours);
    setFont(font);
    document()->setDefaultFont(font);
    setPlainText(text);
    moveCursor(QTextCursor::End);
    // Connected after the text is set, so filling the field does not resize it; only later changes
    // do.
    connect(document(), &QTextDocument::contentsChanged, this, &InPlaceTextEditor::growToText);
}

bool InPlaceTextEditor::claimsKey(const QKeyEvent& event)
{
    // Shift+A leaves no modifier and is claimed at once; Ctrl+Shift+A leaves Control and must
    // match the list below.
    const Qt::KeyboardModifiers chord = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (chord == Qt::NoModifier)
        return true;
    static const QKeySequence::StandardKey editing[] = {QKeySequence::Undo, QKeySequence::Redo,
        QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll,
        QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord, QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument, QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord, QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
        QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine};
    for (QKeySequence::StandardKey key : editing)
        if (event.matches(key))
            return true;
    return false;
}

bool InPlaceTextEditor::event(QEvent* event)
{
    // Accepting the override makes Qt send the key on as an ordinary press instead of triggering a
    // shortcut.
    if (event->type() == QEvent::ShortcutOverride && claimsKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QTextEdit::event(event);
}

void InPlaceTextEditor::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & Qt::ShiftModifier) {
            // A plain line break, not the line separator Qt inserts for Shift+Return.
            insertPlainText(QStringLiteral("\n"));
            return;
        }
        // The base class is not called, so no line break enters the text.
        emit commitRequested();
        return;
    case Qt::Key_Escape:
        emit cancelRequested();
        return;
    default:
        QTextEdit::keyPressEvent(event);
    }
}

void InPlaceTextEditor::growToText()
{
    // Rounded up so the last line keeps its fraction of a pixel: 40.2 needs 41, but a minimum of
    // 48 wins.
    const int needed = int(std::ceil(document()->size().height()));
    const int height = std::max(m_minimumHeight, needed);
    if (height != this->height())
        resize(width(), height);
}

} // namespace korvel
