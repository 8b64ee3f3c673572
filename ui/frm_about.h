/*
 * A fixed-size about dialog whose labels and button are child widgets that Qt deletes with it.
 */
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ferrolay::ui {

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* owner);

    static QString description();

private:
    QLabel* lblTitle = nullptr;
    QPushButton* cmdOK = nullptr;
};

} // namespace ferrolay::ui
