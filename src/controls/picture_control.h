#pragma once

#include "pages/page.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

// A picture shown unscaled, the stand-in for a toolkit image control: at its top-left
// or centred (the odd pixel to the right and bottom, larger pictures cut on both
// sides), optionally transparent by the colour of its bottom-left pixel, optionally
// sized to its picture. It takes mouse events over its whole rectangle and raises a
// click on a left-button release inside after a press inside, never for the second
// press of a double click.
class PictureControl : public QWidget {
    Q_OBJECT

public:
    explicit PictureControl(QWidget* parent = nullptr);

    void setPicture(std::unique_ptr<pages::Page> picture);
    pages::Page* picture() const { return picture_.get(); }

    void setCenter(bool center) { center_ = center; }
    void setTransparent(bool transparent) { transparent_ = transparent; }
    void setAutoSize(bool autoSize) { autoSize_ = autoSize; }

    // Where the picture's top-left pixel lies in the control.
    QPoint pictureOrigin() const;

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

    std::unique_ptr<pages::Page> picture_;
    QPixmap masked_; // the picture with its transparent colour cut out
    bool center_ = false, transparent_ = false, autoSize_ = false;
    bool pressed_ = false;
};
