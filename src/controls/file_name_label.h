#pragma once

#include <QWidget>

// A label sized to its text that keeps its right edge where it was laid out, growing
// or shrinking to the left. An "&" marks the next character as an access key, as
// labels do: it is not drawn and the character after it is underlined.
class FileNameLabel : public QWidget {
public:
    FileNameLabel(int rightEdge, int top, QWidget* parent = nullptr);

    void setText(const QString& text);
    // Moves the right edge and the top, sizing the label to its text in its font.
    void place(int rightEdge, int top);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int rightEdge_, top_;
};
