#pragma once

#include "services/GenerationOutcome.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QStackedWidget;
class QTextEdit;

namespace korvel {

class AIGenerationController;
class AppState;
class LoginView;
class PlainLabel;
class SendButton;

// The text-to-diagram sheet. Signed in, it shows the prompt layout; signed
// out, or after a sign-in error, the login panel. Each presentation starts
// with an empty prompt and no messages; only the usage figures of the
// window's last generation carry over.
class AIPromptSheet : public QDialog {
    Q_OBJECT
public:
    AIPromptSheet(AppState& appState, AIGenerationController& generation, QWidget* parent = nullptr);

    QString promptText() const;
    void setPromptText(const QString& text);
    bool isProcessing() const { return m_isProcessing; }
    const QString& errorMessage() const { return m_errorMessage; }
    bool replaceCanvas() const;
    void setReplaceCanvas(bool replace);
    bool sessionExpired() const { return m_sessionExpired; }
    // The prompt has something besides white space.
    bool canGenerate() const;
    bool showsLoginPanel() const;

    // Sends the trimmed prompt unless it is blank or a generation is running.
    void generate();

    QTextEdit& editor() const { return *m_editor; }
    SendButton& sendButton() const { return *m_send; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* promptLayout();
    QWidget* header();
    QWidget* centreColumn();
    QWidget* bottomColumn();
    void finished(const GenerationOutcome& outcome);
    void setProcessing(bool processing);
    void setErrorMessage(const QString& message);
    void showGate();
    void refreshUsage();
    void refreshSendButton();
    void fitEditorHeight();

    AppState& m_appState;
    AIGenerationController& m_generation;
    QStackedWidget* m_pages;
    QWidget* m_prompt;
    LoginView* m_login = nullptr;
    QTextEdit* m_editor = nullptr;
    QWidget* m_editorBox = nullptr;
    SendButton* m_send = nullptr;
    QCheckBox* m_replace = nullptr;
    PlainLabel* m_replaceCaption = nullptr;
    PlainLabel* m_usage = nullptr;
    PlainLabel* m_error = nullptr;
    bool m_isProcessing = false;
    QString m_errorMessage;
    bool m_sessionExpired = false;
};

} // namespace korvel
