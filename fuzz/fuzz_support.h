#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

// Qt draws text and decodes PNG only with its application object; one is made, on the
// offscreen platform, before the first input.
inline void startQt()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    // Font lookup fills fontconfig's caches once; doing it here keeps those from
    // looking like leaks of the first input that draws text.
    QImage warm(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&warm);
    for (const char* family : {"Sans Serif", "Times New Roman", "Arial", "Symbol"}) {
        painter.setFont(QFont(QString::fromLatin1(family), 12));
        painter.drawText(0, 12, QStringLiteral("Aa"));
    }
}
