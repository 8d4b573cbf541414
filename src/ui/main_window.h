// The editor's one window. It owns the editor session (workspace, editing
// panel and game folder), lays out the controls of the panel, runs one
// operation of the session for each control event, and mirrors the panel
// on the screen afterwards. Before an operation it hands the session what
// the user typed, ticked and selected; while it mirrors what the session
// changed, no control event runs any operation.
//
// Message boxes, the question and the choosers go through WindowServices;
// a test hands the window a scripted stand-in (setScriptedServices) and a
// dialog runner (setDialogRunner) so that no modal box or dialog waits.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/editor_session.h"
#include "workspace/window_services.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QShowEvent;
class QListView;
class QPushButton;

namespace orvale::ui {

class DialogLayout;
class PreviewArea;
class QtWindowServices;
class TextBox;
class TextListModel;

// Runs a modal dialog and yields its result (QDialog::Accepted or Rejected).
using DialogRunner = std::function<int(QDialog&)>;

// The text of the entry that the system menu (or, where the window manager
// owns that menu, the window's context menu) offers for the About box, and
// its command.
inline constexpr std::string_view kAboutMenuText = "&About Tamsel...";
inline constexpr unsigned kAboutCommand = 0x10;

// Tooltip texts.
inline constexpr std::string_view kCultureTip = "test\nrestore";
inline constexpr std::string_view kUndoTip = "Destroy changes since last save for this ancillary";
inline constexpr std::string_view kPathTip = "Your R:TW install folder";

class MainWindow final : public QDialog, public WindowServices {
    Q_OBJECT

public:
    // `workingDirectory`: the folder of the settings file and the default
    // game folder; empty for the process's working directory.
    explicit MainWindow(std::string workingDirectory = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's initialisation, before it is first shown: the About
    // entry of the system menu, the icons, the game folder, the first load
    // of the workspace and the tooltips. With `gameFolder` (a folder named
    // on the command line) that folder is opened for this run instead of
    // the one the settings file remembers, which stays as it is. Messages
    // of the load wait until the window is on the screen.
    void initialise(std::optional<std::string> gameFolder = std::nullopt);

    // Messages, the question and the choosers go to `services` instead of
    // Qt's modal boxes (nothing for the boxes again); repaints still draw
    // the preview and are reported to `services` too.
    void setScriptedServices(WindowServices* services) noexcept { scripted_ = services; }
    // Runs the About box, the trigger editor, the descriptions dialog and the
    // new-ancillary dialog; by default QDialog::exec.
    void setDialogRunner(DialogRunner runner);

    [[nodiscard]] EditorSession& session() noexcept { return *session_; }
    [[nodiscard]] PreviewArea& preview() noexcept { return *preview_; }

    // The About box, as the "About" button and the menu entry show it.
    void showAbout();

    // WindowServices. The preview's repaint is queued for the event loop's
    // next paint, which runs before the next input is handled. A message
    // raised before the window is first shown is held until it is, so that
    // its box stands over the window.
    void showMessage(std::string_view text) override;
    bool askYesNo(std::string_view question) override;
    void repaintPreview() override;
    std::optional<std::string> chooseFolder(std::string_view title) override;
    std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override;

    // The controls, for the binding and for tests that drive the window.
    struct Controls {
        QLineEdit* pathBox;
        QPushButton* changeButton;
        QComboBox* ancillaryList;
        QCheckBox* uniqueBox;
        QFrame* previewFrame;
        QLineEdit* countBox;
        QLineEdit* imageBox;
        QPushButton* findButton;
        QComboBox* editedList;
        QPushButton* editTriggerButton;
        QPushButton* newAncillaryButton;
        QListView* currentExcluded;
        QPushButton* addExclusionButton;
        QPushButton* removeExclusionButton;
        QListView* availableExcluded;
        QLineEdit* excludedLine;
        std::array<QCheckBox*, kCultureCount> cultureBoxes;
        QLineEdit* culturesLine;
        QLineEdit* descriptionBox;
        QLineEdit* effectsDescriptionBox;
        QPushButton* editDescriptionsButton;
        QListView* currentEffects;
        QPushButton* addEffectButton;
        QPushButton* removeEffectButton;
        QListView* availableEffects;
        QLineEdit* valueBox;
        QPushButton* aboutButton;
        QPushButton* saveButton;
        QPushButton* undoButton;
        QPushButton* exitButton;
    };
    [[nodiscard]] const Controls& controls() const noexcept { return c_; }
    [[nodiscard]] const DialogLayout& layout() const noexcept { return *layout_; }

    // Copies what the user typed, ticked and selected into the panel, and
    // shows the panel again; each control event runs one operation between
    // the two.
    void readPanel();
    void showPanel();

    // Brings the tooltips of the two excluded lists up to date.
    void updateExclusionTips();

    // The handlers of the buttons that open dialogs or choosers.
    void findPicture();
    void editTrigger();
    void editDescriptions();
    void newAncillary();

public slots:
    // Closing: "Exit", Escape and the close box all come here. With unsaved
    // edits the user is asked first, and the window stays open on No.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#else
    void contextMenuEvent(QContextMenuEvent* event) override;
#endif

private:
    template <class Operation>
    void run(Operation operation);
    int runDialog(QDialog& dialog);
    void buildControls();
    void connectControls();
    [[nodiscard]] WindowServices& modalServices();
    void showHeldMessages();

    std::unique_ptr<QtWindowServices> qtServices_;
    WindowServices* scripted_ = nullptr;
    DialogRunner runner_;
    std::unique_ptr<EditorSession> session_;
    Controls c_{};
    PreviewArea* preview_ = nullptr;
    TextListModel* ancillaryModel_ = nullptr;
    TextListModel* editedModel_ = nullptr;
    TextListModel* currentExcludedModel_ = nullptr;
    TextListModel* availableExcludedModel_ = nullptr;
    TextListModel* currentEffectsModel_ = nullptr;
    TextListModel* availableEffectsModel_ = nullptr;
    std::unique_ptr<DialogLayout> layout_;
    bool mirroring_ = false;
    bool closing_ = false;
    // Messages wait here until the window is first on the screen.
    bool holdingMessages_ = true;
    std::vector<std::string> heldMessages_;
};

}  // namespace orvale::ui
