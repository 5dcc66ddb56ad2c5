#pragma once

#include "launcher/startup/contactstatus.h"
#include "skin/elementkind.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <thread>

class QWidget;

namespace tamberlo {
class SkinButton;
class SkinElement;
class SkinGroupBox;
class SkinLabel;
class SkinTextBox;
} // namespace tamberlo

namespace tamberlo::launcher {

// What a list page reports for the count group: the newest inclusion time
// its list file named (empty until loaded) and the list's number of rows.
struct InclusionCounts {
    QString newestTime;
    int rowCount = 0;
};
// Asked with the tab shown: 4 the external-files list, 5 the site list.
using InclusionCountsProvider = std::function<InclusionCounts(int tab)>;

// The inclusion panel beside the lists of pages 4 and 5: the inclusion
// agreement from the update server, the two support contacts with their
// polled status and "联系" buttons, and the newest inclusion time and count.
// Its elements are children of the main window, created hidden.
class ServerFetchQueue;

class InclusionPanel : public QObject {
    Q_OBJECT
public:
    explicit InclusionPanel(QWidget* window);
    // Waits for the status checks still running.
    ~InclusionPanel() override;

    void setCountsProvider(InclusionCountsProvider provider) { counts_ = std::move(provider); }

    // Fetches the agreement in the background, once per run, behind the
    // server files already asked of `queue`; later calls do nothing. The text
    // box stays empty when the fetch fails.
    void startAgreementFetch(ServerFetchQueue& queue);

    // Navigation: tab 4 or 5 shows the panel with that list's counts.
    void showForTab(int tab);
    void hide();

    // One tick of the status poll.
    void pollStatus();

    // A click on a skin button: the "联系" buttons open a chat with their
    // contact. False when the element is not one of them.
    bool handleClick(SkinElement* element, ElementKind kind);

    SkinTextBox* agreementBox() const { return agreement_; }
    SkinGroupBox* contactGroup() const { return contactGroup_; }
    SkinGroupBox* countGroup() const { return countGroup_; }
    SkinLabel* hintLabel() const { return hint_; }
    SkinLabel* statusLabel(int contact) const { return status_[contact - 1]; }
    SkinButton* contactButton(int contact) const { return contactButtons_[contact - 1]; }
    SkinLabel* newestTimeLabel() const { return newestTime_; }
    SkinLabel* countLabel() const { return count_; }
    ContactStatusPoller* poller() const { return poller_.get(); }

signals:
    // The agreement fetch has ended and its text (maybe empty) is shown.
    void agreementLoaded();

private:
    void contact(int k);

    QWidget* window_;
    SkinTextBox* agreement_ = nullptr;
    SkinGroupBox* contactGroup_ = nullptr;
    SkinLabel* hint_ = nullptr;
    std::array<SkinLabel*, 2> status_{};
    std::array<SkinButton*, 2> contactButtons_{};
    SkinGroupBox* countGroup_ = nullptr;
    SkinLabel* newestTime_ = nullptr;
    SkinLabel* count_ = nullptr;
    InclusionCountsProvider counts_;
    std::unique_ptr<ContactStatusPoller> poller_;
    bool agreementAsked_ = false;
};

} // namespace tamberlo::launcher
