/*
 * Binds the editor session to the screen in a cycle of read, operate and show. Control events that
 * change something go through run(), which copies the controls into the session's panel, performs
 * one operation and mirrors the panel back. While it mirrors, mirroring_ is set, so signals raised
 * by the mirroring start nothing. Messages, questions and choosers come back to the window and are
 * passed on to modalServices(). The window is constructed, then initialised, then shown; messages
 * raised before it is shown are kept and come out in order afterwards.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include "image/picture_finder.h"
#include "image/preview_picture.h"
#include "texts/descriptions_dialog_state.h"
#include "texts/new_ancillary.h"
#include "triggers/trigger_editor.h"
#include "ui/about_box.h"
#include "ui/app_icon.h"
#include "ui/controls.h"
#include "ui/dialog_layout.h"
#include "ui/descriptions_dialog.h"
#include "ui/dialog_units.h"
#include "ui/new_ancillary_dialog.h"
#include "ui/preview_area.h"
#include "ui/qt_window_services.h"
#include "ui/text_codec.h"
#include "ui/text_list_model.h"
#include "ui/trigger_editor_dialog.h"
#include "workspace/panel_ops.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace orvale::ui {

namespace {

void setTextIfChanged(QLineEdit& edit, std::string_view text)
{
    setBoxText(edit, fromBytes(text));
}

// A double-click on an entry of `list` runs `button`, the one that moves
// the entry across to the other list of its pair.
void moveOnDoubleClick(QListView* list, QPushButton* button)
{
    QObject::connect(list, &QAbstractItemView::doubleClicked, button, [button](const QModelIndex& index) {
        // Going through the button keeps the double-click on the same path as a click, run()
        // included, and does nothing while the button is disabled.
        if (index.isValid()) button->click();
    });
}

}  // namespace

// Members are initialised in the order of their declaration, so qtServices_ exists before
// session_. Its lambda looks session_ up when it is called and must not be called before this list
// is finished. The session is given the window while there are no controls yet.
MainWindow::MainWindow(std::string workingDirectory, QWidget* parent)
    : QDialog(parent),
      qtServices_(std::make_unique<QtWindowServices>(this, [this] { return session_->gameFolder().text(); })),
      runner_([](QDialog& dialog) { return dialog.exec(); }),
      session_(std::make_unique<EditorSession>(*this, std::move(workingDirectory)))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(kApplicationTitle);
    // A fixed-size window with a caption, a system menu and a minimise box,
    // shown in the task bar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setWindowIcon(applicationIcon());

    // The order is fixed: buildControls() creates layout_ and the controls, apply() needs the
    // former and connectControls() the latter.
    buildControls();
    layout_->apply();
    connectControls();
    // The filter goes on the application, so it sees the events of the child controls before they
    // do. It comes last because eventFilter() reaches the list controls and their models through
    // updateExclusionTips().
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    // Taken off before the members are destroyed, since the filter reads session_ and c_.
    qApp->removeEventFilter(this);
}

void MainWindow::buildControls()
{
    EditingPanel& panel = session_->panel();
    ancillaryModel_ = new TextListModel(panel.ancillaries, this);
    editedModel_ = new TextListModel(panel.edited, this);
    currentExcludedModel_ = new TextListModel(panel.excluded.current, this);
    availableExcludedModel_ = new TextListModel(panel.excluded.available, this);
    currentEffectsModel_ = new TextListModel(panel.effects.current, this);
    availableEffectsModel_ = new TextListModel(panel.effects.available, this);
    // Sizes and positions here are in dialog units. At base units of 6 x 13, 363 x 370 becomes 545
    // x 601 pixels (544.5 and 601.25 before rounding).
    layout_ = std::make_unique<DialogLayout>(this, 363, 370);
    DialogLayout& l = *layout_;

    // Group boxes first, so that the controls they frame lie above them.
    makeGroup(l, QStringLiteral("Ancillaries"), 7, 25, 349, 316);
    makeGroup(l, QStringLiteral("ExcludedAncillaries"), 15, 87, 318, 94);
    makeGroup(l, QStringLiteral("ExcludedCultures"), 15, 184, 318, 39);
    makeGroup(l, QStringLiteral("Descriptions"), 15, 226, 318, 47);
    makeGroup(l, QStringLiteral("Effects"), 15, 276, 318, 58);

    // Top row.
    makeLabel(l, QStringLiteral("RTW Path:"), 8, 10, 36, 11);
    c_.pathBox = makeLineEdit(l, true, 48, 8, 249, 14);
    c_.changeButton = makeButton(l, QStringLiteral("Change"), 306, 8, 50, 14);

    // Group "Ancillaries".
    makeLabel(l, QStringLiteral("Ancillary:"), 12, 40, 34, 9);
    c_.ancillaryList = makeDropDown(l, ancillaryModel_, 77, 38, 113, 70);
    c_.uniqueBox = makeCheckBox(l, QStringLiteral("Unique"), 199, 40, 45, 10);
    c_.previewFrame = makeBlackFrame(l, 259, 42, 23, 26);
    // Wide enough for the count of the largest mods.
    c_.countBox = makeLineEdit(l, true, 294, 34, 54, 14, QStringLiteral("9999 Ancillaries"));
    makeLabel(l, QStringLiteral("Image:"), 12, 56, 34, 9);
    c_.imageBox = makeLineEdit(l, false, 77, 54, 113, 14);
    c_.findButton = makeButton(l, QStringLiteral("Find"), 199, 54, 53, 14);
    makeLabel(l, QStringLiteral("Edited Ancillaries:"), 12, 73, 60, 9);
    c_.editedList = makeDropDown(l, editedModel_, 77, 72, 113, 70);
    c_.editTriggerButton = makeButton(l, QStringLiteral("Edit Trigger"), 199, 72, 53, 14);
    c_.newAncillaryButton = makeButton(l, QStringLiteral("New Ancillary"), 259, 72, 53, 14);

    // Group "ExcludedAncillaries".
    makeLabel(l, QStringLiteral("Current:"), 30, 97, 68, 9);
    c_.currentExcluded = makeList(l, currentExcludedModel_, 30, 108, 120, 45);
    c_.addExclusionButton = makeButton(l, QStringLiteral(" < "), 166, 113, 18, 9);
    c_.removeExclusionButton = makeButton(l, QStringLiteral(" > "), 166, 137, 18, 9);
    makeLabel(l, QStringLiteral("Available:"), 200, 97, 68, 9);
    c_.availableExcluded = makeList(l, availableExcludedModel_, 200, 109, 120, 45);
    c_.excludedLine = makeLineEdit(l, true, 29, 158, 291, 14);

    // Group "ExcludedCultures", boxes in the order of the Culture values.
    struct Place {
        int x, y, w;
    };
    // The index is the Culture value: 0 to 2 fill the row at y = 194, 3 to 5 the row at y = 207. A
    // larger kCultureCount would still compile and leave the added boxes with a zero position and
    // width; a smaller one would not compile.
    constexpr std::array<Place, kCultureCount> places{{
        {33, 194, 45}, {79, 194, 55}, {135, 194, 35}, {33, 207, 45}, {79, 207, 55}, {135, 207, 35}}};
    for (int i = 0; i < kCultureCount; ++i) {
        const Place& place = places[static_cast<std::size_t>(i)];
        c_.cultureBoxes[static_cast<std::size_t>(i)] =
            makeCheckBox(l, fromBytes(cultureLabel(static_cast<Culture>(i))), place.x, place.y, place.w, 12);
    }
    c_.culturesLine = makeLineEdit(l, true, 178, 198, 144, 14);

    // Group "Descriptions".
    makeLabel(l, QStringLiteral("Description:"), 33, 239, 58, 9);
    c_.descriptionBox = makeLineEdit(l, false, 98, 237, 113, 14);
    makeLabel(l, QStringLiteral("EffectsDescription:"), 33, 256, 64, 9);
    c_.effectsDescriptionBox = makeLineEdit(l, false, 98, 254, 113, 14);
    c_.editDescriptionsButton = makeButton(l, QStringLiteral("Edit"), 222, 245, 53, 14);

    // Group "Effects".
    makeLabel(l, QStringLiteral("Current:"), 29, 285, 68, 9);
    c_.currentEffects = makeList(l, currentEffectsModel_, 29, 296, 105, 30);
    c_.addEffectButton = makeButton(l, QStringLiteral(" < "), 142, 299, 18, 9);
    c_.removeEffectButton = makeButton(l, QStringLiteral(" > "), 142, 313, 18, 9);
    makeLabel(l, QStringLiteral("Available:"), 166, 285, 68, 9);
    c_.availableEffects = makeList(l, availableEffectsModel_, 166, 296, 105, 30);
    makeLabel(l, QStringLiteral("Value:"), 283, 285, 38, 9);
    c_.valueBox = makeLineEdit(l, false, 281, 296, 47, 14);

    // Bottom row.
    c_.aboutButton = makeButton(l, QStringLiteral("About"), 7, 345, 60, 16);
    c_.saveButton = makeButton(l, QStringLiteral("Save"), 76, 345, 60, 16);
    c_.undoButton = makeButton(l, QStringLiteral("Undo Ancillary Changes"), 147, 345, 88, 16);
    c_.exitButton = makeButton(l, QStringLiteral("Exit"), 247, 345, 60, 16);

    // The picture, drawn over the black frame.
    preview_ = new PreviewArea(
        [this] {
            // Folder and image are looked up at each call, so after a change of either a repaint
            // is enough and nothing has to be handed to the preview.
            return buildPreviewPicture(session_->gameFolder().text(), session_->workspace().workingCopy.image.view());
        },
        this);
    preview_->raise();
    l.placeInside(preview_, c_.previewFrame, kPreviewOffset);

    // Hovering over the excluded lists keeps their tooltips current.
    c_.availableExcluded->viewport()->setMouseTracking(true);
    c_.currentExcluded->viewport()->setMouseTracking(true);

    c_.pathBox->setObjectName(QStringLiteral("pathBox"));
    c_.countBox->setObjectName(QStringLiteral("countBox"));
    c_.ancillaryList->setObjectName(QStringLiteral("ancillaryList"));
    c_.editedList->setObjectName(QStringLiteral("editedList"));
    c_.previewFrame->setObjectName(QStringLiteral("previewFrame"));
}

void MainWindow::connectControls()
{
    // The lambdas below keep using s after this function has returned. That works because s refers
    // to the session object itself, which is created in the constructor and not replaced while the
    // window lives.
    EditorSession& s = *session_;
    const auto onClick = [this](QPushButton* button, auto operation) {
        connect(button, &QPushButton::clicked, this, [this, operation] { run(operation); });
    };
    // A choice in a drop-down list, also of the entry already shown (which
    // for the "Edited Ancillaries:" list is how the user goes back to it).
    connect(c_.ancillaryList, &QComboBox::activated, this, [this, &s] { run([&s] { s.SelectAncillary(); }); });
    connect(c_.editedList, &QComboBox::activated, this, [this, &s] { run([&s] { s.SelectEdited(); }); });
    // This signal also fires when code changes the selection, as mirroring can; run() drops those
    // calls by its mirroring_ check. The connection is to the view's present selection model, so
    // giving the view another model later would leave it behind.
    connect(c_.currentEffects->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, &s] { run([&s] { s.SelectEffect(); }); });
    onClick(c_.addEffectButton, [&s] { s.AddEffect(); });
    onClick(c_.removeEffectButton, [&s] { s.RemoveEffect(); });
    onClick(c_.addExclusionButton, [&s] { s.AddExclusion(); });
    onClick(c_.removeExclusionButton, [&s] { s.RemoveExclusion(); });
    // The boxes use clicked and not toggled, because setChecked() in showPanel() raises toggled
    // too. The "Unique" box has no connection at all: its state reaches the panel with the next
    // readPanel().
    for (QCheckBox* box : c_.cultureBoxes) {
        connect(box, &QCheckBox::clicked, this, [this, &s] { run([&s] { s.CultureClicked(); }); });
    }
    onClick(c_.undoButton, [&s] { s.UndoAncillary(); });
    onClick(c_.saveButton, [&s] { s.SaveAll(); });
    onClick(c_.changeButton, [&s] { s.ChangeGameFolder(); });
    // The four handlers from here to newAncillary() call run() themselves, so wrapping them in
    // onClick would read and show the panel twice. The About box touches no panel data and does
    // without run().
    connect(c_.findButton, &QPushButton::clicked, this, [this] { findPicture(); });
    connect(c_.editDescriptionsButton, &QPushButton::clicked, this, [this] { editDescriptions(); });
    connect(c_.editTriggerButton, &QPushButton::clicked, this, [this] { editTrigger(); });
    connect(c_.newAncillaryButton, &QPushButton::clicked, this, [this] { newAncillary(); });
    connect(c_.aboutButton, &QPushButton::clicked, this, [this] { showAbout(); });
    // accept() leads to done(), which reads the controls and asks about unsaved edits, so "Exit"
    // needs no check of its own.
    connect(c_.exitButton, &QPushButton::clicked, this, &QDialog::accept);

    // Ctrl+S saves, and a double-click moves an entry across its pair.
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // The shortcut clicks the button instead of calling SaveAll(), so it shares the button's
    // enabled state and its run(). Text still being typed in a field is saved too, because
    // readPanel() takes it straight from the box.
    connect(save, &QShortcut::activated, c_.saveButton, &QPushButton::click);
    moveOnDoubleClick(c_.availableExcluded, c_.addExclusionButton);
    moveOnDoubleClick(c_.currentExcluded, c_.removeExclusionButton);
    moveOnDoubleClick(c_.availableEffects, c_.addEffectButton);
    moveOnDoubleClick(c_.currentEffects, c_.removeEffectButton);
}

void MainWindow::initialise(std::optional<std::string> gameFolder)
{
#ifdef Q_OS_WIN
    // winId() creates the native window if there is none yet, so the menu can be extended before
    // the window is shown. FALSE asks for this window's own copy of the system menu; a second call
    // of initialise() would append the entry again.
    if (HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE)) {
        const std::wstring text = fromBytes(kAboutMenuText).toStdWString();
        if (!text.empty()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(menu, MF_STRING, kAboutCommand, text.c_str());
        }
    }
#endif
    setWindowIcon(applicationIcon());
    if (gameFolder) {
        // Opened for this run: the settings file is neither read nor written.
        session_->gameFolder().setChosen(*gameFolder);
        // showPanel() fills the path box from the panel and not from the game folder, so the panel
        // has to be given the path here.
        session_->panel().gamePath = session_->gameFolder().text();
        session_->LoadWorkspace();
    } else {
        session_->Start();
    }
    // A plain showPanel() and not run(): the controls are still blank, and readPanel() would copy
    // those blanks over what the load has just put into the panel.
    showPanel();

    c_.availableExcluded->setToolTip(QString());
    c_.currentExcluded->setToolTip(QString());
    c_.cultureBoxes[static_cast<std::size_t>(Culture::Barbarian)]->setToolTip(fromBytes(kCultureTip));
    c_.undoButton->setToolTip(fromBytes(kUndoTip));
    c_.pathBox->setToolTip(fromBytes(kPathTip));
    c_.ancillaryList->setFocus();
}

void MainWindow::setDialogRunner(DialogRunner runner)
{
    // An empty runner brings QDialog::exec back. Storing it as it is would make the next
    // runDialog() throw std::bad_function_call.
    runner_ = runner ? std::move(runner) : DialogRunner([](QDialog& dialog) { return dialog.exec(); });
}

int MainWindow::runDialog(QDialog& dialog)
{
    return runner_(dialog);
}

// Performs one operation on what the screen shows at this moment. A click on the " < " of the
// exclusions, for example, first stores the selected rows in the panel, then AddExclusion() works
// from the panel, then the lists and texts are mirrored back. An operation that returns early
// still gets its showPanel(). Calls that arrive during mirroring are dropped, not postponed, since
// the controls then hold a mix of old and new values that readPanel() must not pick up.
template <class Operation>
void MainWindow::run(Operation operation)
{
    if (mirroring_) return;
    readPanel();
    operation();
    showPanel();
}

// Copies the user's input only. The path, the count and the two summary lines for exclusions and
// cultures are left out, because they go from the panel to the screen and not back. A field added
// to the panel for input needs a line both here and in showPanel(); with the latter alone, the
// next operation would work from the old value and overwrite what was typed.
void MainWindow::readPanel()
{
    EditingPanel& p = session_->panel();
    // A combo box without a current entry reports -1, so select() has to cope with that value.
    p.ancillaries.select(c_.ancillaryList->currentIndex());
    p.edited.select(c_.editedList->currentIndex());
    p.excluded.current.select(selectedRow(*c_.currentExcluded));
    p.excluded.available.select(selectedRow(*c_.availableExcluded));
    p.effects.current.select(selectedRow(*c_.currentEffects));
    p.effects.available.select(selectedRow(*c_.availableEffects));
    p.unique = c_.uniqueBox->isChecked();
    p.image = toBytes(c_.imageBox->text());
    for (int i = 0; i < kCultureCount; ++i) {
        p.culture(static_cast<Culture>(i)) = c_.cultureBoxes[static_cast<std::size_t>(i)]->isChecked();
    }
    p.description = toBytes(c_.descriptionBox->text());
    p.effectsDescription = toBytes(c_.effectsDescriptionBox->text());
    p.value = toBytes(c_.valueBox->text());
}

void MainWindow::showPanel()
{
    const EditingPanel& p = session_->panel();
    // The earlier value is put back at the end instead of false, so that a showPanel() nested in
    // another one does not let control events through while the outer one is still at work.
    const bool wasMirroring = mirroring_;
    mirroring_ = true;
    // The path is decoded as a file name, while the other texts go through fromBytes().
    setBoxText(*c_.pathBox, fromFileName(p.gamePath));
    mirrorList(*c_.ancillaryList, *ancillaryModel_);
    mirrorList(*c_.editedList, *editedModel_);
    setTextIfChanged(*c_.countBox, p.count);
    c_.uniqueBox->setChecked(p.unique);
    setTextIfChanged(*c_.imageBox, p.image);
    setTextIfChanged(*c_.excludedLine, p.excludedLine);
    mirrorList(*c_.currentExcluded, *currentExcludedModel_);
    mirrorList(*c_.availableExcluded, *availableExcludedModel_);
    for (int i = 0; i < kCultureCount; ++i) {
        c_.cultureBoxes[static_cast<std::size_t>(i)]->setChecked(p.culture(static_cast<Culture>(i)));
    }
    setTextIfChanged(*c_.culturesLine, p.culturesLine);
    setTextIfChanged(*c_.descriptionBox, p.description);
    setTextIfChanged(*c_.effectsDescriptionBox, p.effectsDescription);
    mirrorList(*c_.currentEffects, *currentEffectsModel_);
    mirrorList(*c_.availableEffects, *availableEffectsModel_);
    setTextIfChanged(*c_.valueBox, p.value);
    c_.undoButton->setEnabled(p.undoEnabled);
    mirroring_ = wasMirroring;
}

// Runs outside run(), from the event filter, and so on every mouse move over the window. It
// therefore transfers just the two selections that the tips depend on and leaves the other
// controls and the rest of the panel alone.
void MainWindow::updateExclusionTips()
{
    EditingPanel& p = session_->panel();
    // The selection the user may have changed since the last operation.
    p.excluded.available.select(selectedRow(*c_.availableExcluded));
    p.excluded.current.select(selectedRow(*c_.currentExcluded));
    const QString available = fromBytes(session_->exclusionTooltip(p.excluded.available));
    const QString current = fromBytes(session_->exclusionTooltip(p.excluded.current));
    // Setting a tooltip sends the widget a change event, so it is done only when the text differs,
    // which on most mouse moves it will not.
    if (c_.availableExcluded->toolTip() != available) {
        c_.availableExcluded->setToolTip(available);
        // An item view asks its model for the tip of the entry under the mouse, so the view and
        // the model are given the same text.
        availableExcludedModel_->setToolTip(available);
    }
    if (c_.currentExcluded->toolTip() != current) {
        c_.currentExcluded->setToolTip(current);
        currentExcludedModel_->setToolTip(current);
    }
}

// Refreshes the exclusion tips on input and then lets the event go on to its receiver. A press is
// seen before the list has changed its selection, so the release is watched as well. A ToolTip
// event arrives just before the tip is shown, which makes this the last chance to bring its text
// up to date.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    bool upkeep = type == QEvent::MouseMove || type == QEvent::ToolTip;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        upkeep = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    }
    // An application-wide filter also receives events for objects that are not widgets, such as
    // native window objects, and the cast below would be invalid for those.
    if (upkeep && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // isAncestorOf() is true only within the same window, so events in a dialog opened on top
        // of this one do not count, although this window is its parent.
        if (widget == this || isAncestorOf(widget)) updateExclusionTips();
    }
    return QDialog::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter in a field never closes the editor.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Other keys keep QDialog's handling. Escape in particular becomes reject() and so arrives in
    // done().
    QDialog::keyPressEvent(event);
}

// Returning without QDialog::done() is what keeps the window open: the modal loop goes on and no
// result is set. A window that is not visible closes without a question.
void MainWindow::done(int result)
{
    if (isVisible()) {
        // Text typed since the last operation is still only in the controls, so it is read before
        // hasUnsavedEdits() is asked. While mirroring is under way the controls are half updated,
        // and reading them would damage the panel.
        if (!mirroring_) readPanel();
        if (session_->hasUnsavedEdits() && !askYesNo(kDiscardQuestion)) return;
    }
    QDialog::done(result);
}

#ifdef Q_OS_WIN
bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    const auto* msg = static_cast<const MSG*>(message);
    // Windows uses the low four bits of the command itself, so they are masked off before
    // comparing: 0x10 and 0x13 both match kAboutCommand. For the same reason the command's own low
    // four bits have to be zero.
    if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == kAboutCommand) {
        showAbout();
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}
#else
void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The window manager owns the system menu here: the entry lives in the
    // window's own context menu instead.
    QMenu menu(this);
    QAction* about = menu.addAction(fromBytes(kAboutMenuText));
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
    menu.exec(event->globalPos());
}
#endif

void MainWindow::showAbout()
{
    AboutBox box(this);
    runDialog(box);
}

void MainWindow::findPicture()
{
    // When the chooser yields no name, SetPicture() is skipped and the panel is just shown again.
    run([this] {
        if (const auto name = choosePicture(session_->gameFolder().text(), *this)) session_->SetPicture(name->view());
    });
}

void MainWindow::editTrigger()
{
    // run() has read the controls by now, so the check below sees the ancillary selected on the
    // screen. The editor is declared before the dialog that refers to it and so outlives it. Its
    // result goes into the working copy only on Accepted; after any other result the working copy
    // is not handed to acceptTriggerEditor().
    run([this] {
        if (!canOpenTriggerEditor(session_->panel().ancillaries)) return;
        const Workspace& ws = session_->workspace();
        TriggerEditor editor(ws.workingCopy, ws.eventList, ws.records, *this);
        editor.moreTriggers = session_->moreTriggersOf(ws.workingCopy.name.view());
        editor.fileTriggerNames = session_->fileTriggerNames();
        TriggerEditorDialog dialog(editor, this);
        if (runDialog(dialog) == QDialog::Accepted) acceptTriggerEditor(editor, session_->workingCopy());
    });
}

void MainWindow::editDescriptions()
{
    run([this] {
        // The two key names come from the panel, which run() has just filled, so names typed but
        // not yet saved are used. They are cut to kMaxKeyNameChars; substr() with a start of 0
        // accepts shorter and empty texts unchanged.
        const EditingPanel& p = session_->panel();
        if (p.ancillaries.empty()) return;
        constexpr std::size_t keyChars = DescriptionsDialogState::kMaxKeyNameChars;
        DescriptionsDialogState state(session_->gameFolder().text(), session_->workspace().workingCopy.name.view(),
                                      std::string_view(p.description).substr(0, keyChars),
                                      std::string_view(p.effectsDescription).substr(0, keyChars));
        if (!state.Open(*this)) return;
        // The window is passed twice: *this for message boxes and choosers, and this as the
        // parent. The dialog's result is ignored, since nothing is copied back into the panel
        // here.
        DescriptionsDialog dialog(state, *this, this);
        runDialog(dialog);
    });
}

void MainWindow::newAncillary()
{
    run([this] {
        // The new ancillary is shown at once, which commits the one shown
        // now: a "Value:" text that may not be stored stops it before the
        // dialog writes any file.
        if (!pendingValueStorable(session_->panel(), session_->workspace().valueIndex, this)) return;
        NewAncillaryDialogState state;
        NewAncillaryDialog dialog(state, session_->gameFolder().text(), session_->workspace().records, *this, this);
        // Anything but Accepted leaves the session as it was. After Accepted, the showPanel() at
        // the end of run() puts the added ancillary on the screen.
        if (runDialog(dialog) != QDialog::Accepted) return;
        session_->AddNewAncillary(state.record());
    });
}

WindowServices& MainWindow::modalServices()
{
    return scripted_ ? *scripted_ : static_cast<WindowServices&>(*qtServices_);
}

// A message is stored while the window is hidden and has not yet released its messages. Two
// messages from initialise(), say, wait in heldMessages_ and appear one after the other once the
// window is up. If a new message arrives when the window is visible but the timer has not fired
// yet, the stored ones are shown first, which keeps the order. After the release, messages appear
// at once even if the window is hidden again.
void MainWindow::showMessage(std::string_view text)
{
    if (holdingMessages_ && !isVisible()) {
        heldMessages_.emplace_back(text);
        return;
    }
    showHeldMessages();
    modalServices().showMessage(text);
}

// The timer's zero delay lets showing finish before the first box opens. Having this as its
// context cancels it if the window is destroyed first. If showMessage() has released the messages
// in the meantime, the timer's call finds the flag cleared and does nothing.
void MainWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once the window is on the screen, as the event loop's next turn.
    if (holdingMessages_) QTimer::singleShot(0, this, [this] { showHeldMessages(); });
}

void MainWindow::showHeldMessages()
{
    if (!holdingMessages_) return;
    // The flag is cleared and the list moved out before the first box opens, because a modal box
    // runs its own event loop. A timer or another message arriving in it would otherwise show the
    // same texts again or change the vector during the loop.
    holdingMessages_ = false;
    const std::vector<std::string> held = std::move(heldMessages_);
    heldMessages_.clear();
    for (const std::string& text : held) modalServices().showMessage(text);
}

// Unlike messages, questions and choosers are not held back before the window is shown, because
// their callers need the answer to go on.
bool MainWindow::askYesNo(std::string_view question)
{
    return modalServices().askYesNo(question);
}

// Several requests within one operation cost a single paint, since Qt merges pending updates.
void MainWindow::repaintPreview()
{
    // The preview is drawn anew, from the file, by the paint that the event
    // loop runs before it takes the next input, together with every other
    // control the operation changed. Painting it here and now would flush
    // the whole window to the screen a second time on every change of the
    // shown ancillary, which costs several times the change itself.
    preview_->update();
    if (scripted_) scripted_->repaintPreview();
}

std::optional<std::string> MainWindow::chooseFolder(std::string_view title)
{
    return modalServices().chooseFolder(title);
}

std::optional<std::string> MainWindow::chooseOpenFile(const OpenFileRequest& request)
{
    return modalServices().chooseOpenFile(request);
}

}  // namespace orvale::ui
