// "About Orvale": the application icon, the version lines and the notice.
#pragma once

#include <QDialog>

namespace orvale::ui {

class AboutBox final : public QDialog {
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace orvale::ui
