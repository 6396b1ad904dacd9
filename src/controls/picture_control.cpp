#include "picture_control.h"

#include "pages/colouring.h"
#include "ui/transparent_pixmap.h"

#include <QMouseEvent>
#include <QPainter>

PictureControl::PictureControl(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_StaticContents);
}

void PictureControl::setPicture(std::unique_ptr<pages::Page> picture)
{
    picture_ = std::move(picture);
    if (autoSize_ && picture_)
        resize(scale_.size(picture_->size()));
    refreshMaskedPixmap();
    update(); // the old picture's area outside the new one is cleared too
}

void PictureControl::setScale(double factor, QSize size)
{
    scale_ = ui::WindowScale(factor);
    layoutSize_ = size;
    if (autoSize_ && picture_)
        resize(scale_.size(picture_->size()));
    update();
}

QSize PictureControl::layoutSize() const
{
    return layoutSize_.isEmpty() ? size() : layoutSize_;
}

QPoint PictureControl::pictureOrigin() const
{
    if (!center_ || !picture_)
        return {0, 0};
    return pages::pageOrigin(layoutSize(), picture_->size());
}

QPoint PictureControl::picturePixelAt(QPoint local) const
{
    return scale_.layoutPixelAt(local) - pictureOrigin();
}

void PictureControl::pictureChanged(const raster::Rect& area)
{
    if (area.empty())
        return;
    refreshMaskedPixmap();
    const QRect changed = QRect(area.left, area.top, area.width(), area.height()).translated(pictureOrigin());
    if (scale_.factor() == 1) {
        update(changed);
        return;
    }
    // Smooth drawing blends each window pixel from the picture pixels around it.
    update(scale_.covering(changed).marginsAdded(QMargins(1, 1, 1, 1)));
}

void PictureControl::refreshMaskedPixmap()
{
    masked_ = QPixmap();
    if (!transparent_ || !picture_ || picture_->image().isNull())
        return;
    // The transparent colour is read again at every change of the picture.
    masked_ = ui::transparentByBottomLeft(picture_->image());
}

void PictureControl::paintEvent(QPaintEvent* event)
{
    if (!picture_ || picture_->image().isNull())
        return; // the window's background shows
    QPainter painter(this);
    const QPoint origin = pictureOrigin();
    if (scale_.factor() != 1) {
        // Smoothly, so that thin outlines stay whole lines; the window's clip limits
        // the work to what needs drawing.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(scale_.factor(), scale_.factor());
        if (transparent_)
            painter.drawPixmap(origin, masked_);
        else
            painter.drawImage(origin, picture_->image());
        return;
    }
    const QRect dirty = event->rect().intersected(QRect(origin, picture_->size()));
    if (dirty.isEmpty())
        return;
    const QRect source = dirty.translated(-origin);
    if (transparent_)
        painter.drawPixmap(dirty, masked_, source);
    else
        painter.drawImage(dirty, picture_->image(), source);
}

void PictureControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void PictureControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click raises no click on its release.
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
}

void PictureControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked(this);
}

void PictureControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mouseMoved(this, p.x(), p.y());
}
