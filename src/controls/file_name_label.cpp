/*
 * Keeps a text's right edge fixed by recomputing the widget's geometry whenever the text or the
 * position changes.
 */
#include "file_name_label.h"

#include <QPainter>

FileNameLabel::FileNameLabel(int rightEdge, int top, QWidget* parent)
    : QWidget(parent), rightEdge_(rightEdge), top_(top)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void FileNameLabel::setText(const QString& text)
{
    text_ = text;
    const QSize size = fontMetrics().size(Qt::TextShowMnemonic, text_);
    setGeometry(rightEdge_ - size.width(), top_, size.width(), size.height());
    // A new text of equal size leaves the geometry unchanged, so the repaint is requested
    // explicitly.
    update();
}

void FileNameLabel::place(int rightEdge, int top)
{
    rightEdge_ = rightEdge;
    top_ = top;
    // Measures again, so a changed font counts too.
    setText(text_);
}

void FileNameLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter | Qt::TextShowMnemonic, text_);
}
