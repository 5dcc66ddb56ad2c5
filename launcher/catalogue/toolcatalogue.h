#pragma once

#include "launcher/catalogue/listmenus.h"
#include "launcher/catalogue/tooldownloadwindow.h"
#include "skin/elementkind.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <array>
#include <functional>

class QWidget;

namespace tamberlo {
class PopupMenu;
class SkinButton;
class SkinElement;
class SkinList;
class SkinWindow;
} // namespace tamberlo

namespace tamberlo::launcher {

class ServerFetchQueue;

// Pages 2 to 5 of the main window: the assistant list, the tool grid, the
// external-files list and the site list, what their rows and buttons do, and
// the loads of the two server lists. The server lists are fetched on a
// worker, one after the other in the order asked for, and their rows are
// replaced on the user-interface thread in one step.
class ToolCatalogue : public QObject {
    Q_OBJECT
public:
    static constexpr int GridSlots = 20;

    // When the two server lists are asked for: with the catalogue, or by
    // fetchServerLists() once the server is known to answer.
    enum class ServerLists { FetchNow, FetchLater };

    // The host is the main window (owner of the boxes and the download
    // window); pages 2 to 5 are children of it. Builds the four catalogues
    // in order and asks for the external-files list, then the site list.
    ToolCatalogue(SkinWindow* host, const std::array<QWidget*, 4>& pages,
                  ServerLists lists = ServerLists::FetchNow);
    ~ToolCatalogue() override;

    // Asks for the external-files list, then the site list (FetchLater).
    void fetchServerLists();

    // The icon files of the assistant list, for reading and decoding ahead
    // of the window.
    static QStringList builtInIconFiles();

    SkinList* assistantList() const { return assistant_; }
    // Grid button n (1..20); null for a slot without a title.
    SkinButton* gridButton(int n) const;
    int gridButtonCount() const { return gridCount_; }
    SkinList* externalFilesList() const { return external_; }
    SkinList* siteList() const { return sites_; }

    // For the inclusion panel.
    int externalRowCount() const;
    QString externalNewestTime() const { return externalNewest_; }
    int siteRowCount() const;
    QString siteNewestTime() const { return siteNewest_; }

    // Per-row data of the last load (row n, from 1; empty out of range).
    QString downloadAddress(int row) const { return externalAddresses_.value(row - 1); }
    QString notice(int row) const { return externalNotices_.value(row - 1); }
    QString siteAddress(int row) const { return siteAddresses_.value(row - 1); }

    // The host's element events: grid buttons and the assistant list.
    void handleClick(tamberlo::SkinElement* element, tamberlo::ElementKind kind);
    void handleDoubleClick(tamberlo::SkinElement* element, tamberlo::ElementKind kind);

    void activateAssistantRow();
    void pressGridButton(int n);
    void openOrDownloadExternalFile();
    void deleteExternalFile();
    void openSite();
    // At a screen point: the mouse's, or under the row for the menu key.
    void showExternalFilesMenu(QPoint at);
    void showSiteMenu(QPoint at);

    // Ask for the list again; the rows change when the answer is in.
    void loadExternalFiles();
    void loadSites();

    // Navigation: every tab click clears the three selections; the grid is
    // redrawn when its page is shown.
    void clearListSelections();
    void redrawGrid();

    // The list menus are built with the others; the catalogue pops them up
    // and provides their actions.
    ListMenuActions listMenuActions();
    void setListMenus(const ListMenus& menus) { menus_ = menus; }
    PopupMenu* externalFilesMenu() const { return menus_.externalFiles; }
    PopupMenu* siteMenu() const { return menus_.sites; }

    // The worker that fetches the server lists; later start-up fetches that
    // must follow them go through it too.
    ServerFetchQueue& fetchQueue() const { return *queue_; }

    // Opens the tool download window; tests put their own in.
    using DownloadOpener = std::function<void(QWidget* owner, const PendingDownload& pending,
                                              ToolDownloadHooks hooks)>;
    void setDownloadOpener(DownloadOpener opener) { openDownload_ = std::move(opener); }
    const PendingDownload& pendingDownload() const { return pending_; }

signals:
    // After the rows of either server list have been replaced.
    void listsReloaded();
    void externalFilesLoaded();
    void sitesLoaded();

private:
    void buildAssistantList(QWidget* page);
    void buildGrid(QWidget* page);
    void buildExternalFilesList(QWidget* page);
    void buildSiteList(QWidget* page);
    void startBuiltInTool(char catalogue, int n);
    QRect onPage(QWidget* page, int x, int y, int w, int h) const;

    SkinWindow* host_;
    ServerFetchQueue* queue_;
    SkinList* assistant_ = nullptr;
    std::array<SkinButton*, GridSlots> grid_{};
    int gridCount_ = 0;
    SkinList* external_ = nullptr;
    SkinList* sites_ = nullptr;
    QStringList externalAddresses_;
    QStringList externalNotices_;
    QStringList siteAddresses_;
    QString externalNewest_;
    QString siteNewest_;
    ListMenus menus_;
    PendingDownload pending_;
    DownloadOpener openDownload_;
};

} // namespace tamberlo::launcher
