#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

namespace ferrolay::ui {

// The seed's four, then the parts chosen under "Outros".
enum class FamilyPicture { Qfp, Soj, Bga, Xbga, Chip, Molded, Sot, Tab };

// The family drawings are designed on 189 by 168 units and scaled to the
// box, so they are painted at the screen's own resolution.
inline constexpr QSize kFamilyPictureDesign{189, 168};

void paintFamilyPicture(QPainter& p, FamilyPicture which, const QSizeF& size);
QImage renderFamilyPicture(FamilyPicture which, QSize size, qreal devicePixelRatio);

// A picture box showing one family drawing.
class FamilyPictureBox : public QWidget {
    Q_OBJECT
public:
    FamilyPictureBox(FamilyPicture which, QWidget* parent);
    FamilyPicture picture() const { return which_; }
    void setPicture(FamilyPicture which);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    FamilyPicture which_;
};

// The logo of the splash screen and the icon of the about box and the
// window, also drawn in code.
void paintLogo(QPainter& p, const QSizeF& size);
void paintChipIcon(QPainter& p, const QRectF& r);
QIcon appIcon();

class PaintedBox : public QWidget {
    Q_OBJECT
public:
    enum Kind { Logo, Icon };
    PaintedBox(Kind kind, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind kind_;
};

} // namespace ferrolay::ui
