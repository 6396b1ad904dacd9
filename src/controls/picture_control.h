#pragma once

#include "pages/page.h"
#include "ui/window_scale.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

// A picture shown one picture pixel to a window pixel, the stand-in for a toolkit
// image control: at its top-left or centred (the odd pixel to the right and bottom,
// larger pictures cut on both sides), optionally transparent by the colour of its
// bottom-left pixel, optionally sized to its picture. A window fitted to a small
// screen shows it at a scale instead, the picture drawn smoothly. It takes mouse
// events over its whole rectangle and raises a click on a left-button release inside
// after a press inside, never for the second press of a double click.
class PictureControl : public QWidget {
    Q_OBJECT

public:
    explicit PictureControl(QWidget* parent = nullptr);

    void setPicture(std::unique_ptr<pages::Page> picture);
    pages::Page* picture() const { return picture_.get(); }

    void setCenter(bool center) { center_ = center; }
    void setTransparent(bool transparent) { transparent_ = transparent; }
    void setAutoSize(bool autoSize) { autoSize_ = autoSize; }

    // Shown at a scale: one picture pixel covers factor x factor window pixels. size is
    // the control's size in picture pixels (a control sized to its picture takes the
    // picture's); the window places the control and gives it that size scaled.
    void setScale(double factor, QSize size = {});
    double scale() const { return scale_.factor(); }

    // Where the picture's top-left pixel lies in the control, in picture pixels.
    QPoint pictureOrigin() const;
    // The picture pixel under the centre of the control's pixel at local (it may lie
    // outside the picture).
    QPoint picturePixelAt(QPoint local) const;

    // Repaints after the picture's pixels changed inside area (picture pixels).
    void pictureChanged(const raster::Rect& area);

    // A name kept with the control, never shown (a swatch keeps its colour's name).
    QString hint;

signals:
    void clicked(PictureControl* sender);
    void mouseMoved(QWidget* sender, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void refreshMaskedPixmap();
    QSize layoutSize() const;

    std::unique_ptr<pages::Page> picture_;
    QPixmap masked_; // the picture with its transparent colour cut out
    bool center_ = false, transparent_ = false, autoSize_ = false;
    bool pressed_ = false;
    ui::WindowScale scale_;
    QSize layoutSize_; // in picture pixels; empty: the control's own size
};
