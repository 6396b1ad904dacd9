#include "picture_control.h"

#include "pages/colouring.h"
#include "ui/transparent_pixmap.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

QSize scaled(QSize size, double factor)
{
    return {int(std::lround(size.width() * factor)), int(std::lround(size.height() * factor))};
}

} // namespace

PictureControl::PictureControl(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_StaticContents);
}

void PictureControl::setPicture(std::unique_ptr<pages::Page> picture)
{
    picture_ = std::move(picture);
    if (autoSize_ && picture_)
        resize(scaled(picture_->size(), scale_));
    refreshMaskedPixmap();
    update(); // the old picture's area outside the new one is cleared too
}

void PictureControl::setScale(double factor, QSize size)
{
    scale_ = factor;
    layoutSize_ = size;
    if (autoSize_ && picture_)
        resize(scaled(picture_->size(), scale_));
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
    // A window pixel's centre lies in exactly one picture pixel; at scale 1 it is the
    // window pixel itself.
    auto at = [this](int v) { return int(std::floor((v + 0.5) / scale_)); };
    return QPoint(at(local.x()), at(local.y())) - pictureOrigin();
}

void PictureControl::pictureChanged(const raster::Rect& area)
{
    if (area.empty())
        return;
    refreshMaskedPixmap();
    const QRect changed = QRect(area.left, area.top, area.width(), area.height()).translated(pictureOrigin());
    if (scale_ == 1) {
        update(changed);
        return;
    }
    // Smooth drawing blends each window pixel from the picture pixels around it.
    update(QRect(QPoint(int(std::floor(changed.left() * scale_)) - 1, int(std::floor(changed.top() * scale_)) - 1),
                 QPoint(int(std::ceil((changed.right() + 1) * scale_)), int(std::ceil((changed.bottom() + 1) * scale_)))));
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
    if (scale_ != 1) {
        // Smoothly, so that thin outlines stay whole lines; the window's clip limits
        // the work to what needs drawing.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(scale_, scale_);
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
