#include "save_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

SaveDialog::SaveDialog(QWidget* parent) : QFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilter(QStringLiteral("BMP files (*.bmp)"));
    setDefaultSuffix(QStringLiteral("bmp"));
    // Our own dialog on every desktop, so that the rule on missing folders holds.
    setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    setSizeGripEnabled(true);
}

void SaveDialog::accept()
{
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
        const QFileInfo chosen(files.first());
        if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
            QMessageBox::warning(this, windowTitle(),
                                 tr("The folder %1 does not exist.").arg(chosen.absolutePath()));
            return;
        }
    }
    QFileDialog::accept();
}

void SaveDialog::done(int result)
{
    // Return on a name the completion list offers accepts the dialog but leaves the
    // list open, and an open list swallows the next click anywhere to close itself.
    for (const QLineEdit* edit : findChildren<QLineEdit*>())
        if (QCompleter* completer = edit->completer(); completer && completer->popup())
            completer->popup()->hide();
    QFileDialog::done(result);
}
