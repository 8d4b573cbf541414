#include "ui/qt_window_services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QShowEvent>

#include "platform/paths.h"
#include "ui/text_codec.h"

namespace orvale::ui {

namespace {

// A message box centred on its owner window, at the size it takes once shown
// (the box sizes itself to its text only then, after the framework placed it).
class CentredMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (QWidget* owner = parentWidget()) {
            QRect frame = frameGeometry();
            frame.moveCenter(owner->window()->frameGeometry().center());
            move(frame.topLeft());
        }
    }
};

}  // namespace

QWidget* QtWindowServices::boxOwner() const
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return owner_;
}

void QtWindowServices::showMessage(std::string_view text)
{
    const QString shown = messageText(text, gameFolder_ ? gameFolder_() : std::string());
    CentredMessageBox box(QMessageBox::NoIcon, kApplicationTitle, shown, QMessageBox::Ok, boxOwner());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtWindowServices::askYesNo(std::string_view question)
{
    CentredMessageBox box(QMessageBox::Question, kApplicationTitle, fromBytes(question),
                    QMessageBox::Yes | QMessageBox::No, boxOwner());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtWindowServices::chooseFolder(std::string_view title)
{
    // The folder browser has no owner window and no options.
    const QString folder = QFileDialog::getExistingDirectory(nullptr, fromBytes(title));
    if (folder.isEmpty()) return std::nullopt;
    return QFile::encodeName(QDir::toNativeSeparators(folder)).toStdString();
}

std::optional<std::string> QtWindowServices::chooseOpenFile(const OpenFileRequest& request)
{
    QFileDialog dialog(boxOwner(), fromBytes(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name need not name an existing file.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(fromBytes(request.filterName));
    dialog.setDefaultSuffix(fromBytes(request.defaultExtension));
    // The starting folder is spelled as the game spells paths; show the
    // folder that spelling reaches on this system.
    if (const auto start = platform::resolvePath(request.startFolder)) {
        QString folder = fromFileName(*start);
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        dialog.setDirectory(folder);
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(QDir::toNativeSeparators(chosen.front())).toStdString();
}

}  // namespace orvale::ui
