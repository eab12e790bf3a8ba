#include "ui/ContentView.h"

#include "account/AISettings.h"
#include "account/AuthManager.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "ui/CanvasScreen.h"
#include "ui/LoginSheet.h"
#include "ui/SharePopover.h"
#include "ui/SharedDrawingLink.h"
#include "ui/TitleBar.h"

#include <QClipboard>
#include <QGuiApplication>

namespace korvel {

// The share flows of the window: the title bar's Share, its popover and its
// sign-in sheet, and the shared drawings that "korvel://open" links name.

void ContentView::shareDrawing()
{
    TitleBar* titleBar = m_canvasScreen->titleBar();
    titleBar->setIsSharing(true);
    setShareOutcome(std::nullopt, std::nullopt);
    m_shareService.createShare(
        *m_scene, *m_appState, m_appState->auth(), m_appState->aiSettings().backendBaseURL(), this,
        [this, titleBar](const ShareService::CreateOutcome& outcome) {
            if (const auto* result = std::get_if<ShareService::ShareResult>(&outcome)) {
                setShareOutcome(*result, std::nullopt);
                // Replaces whatever the clipboard held with the link alone.
                QGuiApplication::clipboard()->setText(result->url);
            } else {
                setShareOutcome(std::nullopt, std::get<ShareServiceError>(outcome).errorDescription());
            }
            titleBar->setShowShareSheet(true);
            titleBar->setIsSharing(false);
        });
}

void ContentView::handleIncomingURL(const QString& link)
{
    if (const std::optional<QString> id = sharedDrawingId(link))
        openSharedDrawing(*id);
}

void ContentView::openSharedDrawing(const QString& id)
{
    m_shareService.loadShare(
        id, m_appState->aiSettings().backendBaseURL(), this, [this](const ShareService::LoadOutcome& outcome) {
            if (const auto* error = std::get_if<ShareServiceError>(&outcome)) {
                setShareOutcome(m_shareResult, error->errorDescription());
                m_canvasScreen->titleBar()->setShowShareSheet(true);
                return;
            }
            const auto& shared = std::get<JSONExporter::ImportedDocument>(outcome);
            // Any web page can fire the link: the drawing it replaces, and
            // its images, which undo does not bring back, go to the library
            // first.
            saveCurrentDrawing();
            m_appState->replaceDrawing(*m_scene, shared.elements, shared.files);
            m_appState->setActiveTool(ToolType::select);
            setSelectedNav(QStringLiteral("Canvas"));
            m_appState->setCanvasBackground(shared.appState.viewBackgroundColor);
            // The shared drawing reaches the library only as a new entry.
            setCurrentDocId(std::nullopt);
            m_history->capture(*m_scene, *m_appState);
            refreshUndoFlags();
        });
}

void ContentView::setShareOutcome(const std::optional<ShareService::ShareResult>& result,
                                  const std::optional<QString>& error)
{
    m_shareResult = result;
    m_shareError = error;
    if (m_sharePopover)
        m_sharePopover->setContent(m_shareResult, m_shareError);
}

void ContentView::presentSharePopover()
{
    TitleBar* titleBar = m_canvasScreen->titleBar();
    if (!titleBar->showShareSheet() || m_selectedNav != QLatin1String("Canvas")) {
        // Off the canvas the popover stays asked for and comes back with it.
        if (m_sharePopover) {
            m_sharePopover->disconnect(this);
            m_sharePopover->close();
            m_sharePopover = nullptr;
        }
        return;
    }
    if (m_sharePopover)
        return;
    // Built afresh each time: the Copy button reads "Copy" again.
    m_sharePopover = new SharePopover(m_shareResult, m_shareError, this);
    m_sharePopover->setAttribute(Qt::WA_DeleteOnClose);
    // Closed by the user: no longer asked for.
    connect(m_sharePopover, &Popover::closed, this, [this, titleBar] {
        m_sharePopover = nullptr;
        titleBar->setShowShareSheet(false);
    });
    m_sharePopover->popUp(titleBar, titleBar->itemRect(TitleBar::Item::Share));
}

void ContentView::presentShareLogin()
{
    TitleBar* titleBar = m_canvasScreen->titleBar();
    if (!titleBar->showShareLogin()) {
        if (m_shareLogin)
            m_shareLogin->close();
        return;
    }
    if (m_shareLogin)
        return;
    m_shareLogin = new LoginSheet(m_appState->auth(), this);
    connect(m_shareLogin, &QDialog::finished, titleBar, [titleBar] { titleBar->setShowShareLogin(false); });
    m_shareLogin->open();
}

SharePopover* ContentView::sharePopover() const
{
    return m_sharePopover;
}

LoginSheet* ContentView::shareLoginSheet() const
{
    return m_shareLogin;
}

} // namespace korvel
