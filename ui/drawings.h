#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

namespace ferrolay::ui {

enum class Drawing { Qfp, Soj, Bga, Xbga };

// The family drawings are designed on 189 by 168 units and scaled to the
// box, so they are painted at the screen's own resolution.
inline constexpr QSize kDrawingDesign{189, 168};

void paintDrawing(QPainter& p, Drawing which, const QSizeF& size);
QImage renderDrawing(Drawing which, QSize size, qreal devicePixelRatio);

// A picture box showing one family drawing.
class DrawingBox : public QWidget {
    Q_OBJECT
public:
    DrawingBox(Drawing which, QWidget* parent);
    Drawing drawing() const { return which_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Drawing which_;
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
