#include "save_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>

namespace {

// The file model answers the header's icon request with a new blank image at every
// paint, and the style keeps each one in the pixmap cache under a key never asked for
// again: every opening of the dialog left a little more behind. Each column's header
// icon is made once here, so the cache finds the same one every time.
class HeaderIconsOnce : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        QVariant value = QIdentityProxyModel::headerData(section, orientation, role);
        if (role != Qt::DecorationRole || orientation != Qt::Horizontal || value.typeId() != QMetaType::QImage)
            return value;
        auto made = icons_.find(section);
        if (made == icons_.end())
            made = icons_.insert(section, QIcon(QPixmap::fromImage(value.value<QImage>())));
        return *made;
    }

private:
    mutable QHash<int, QIcon> icons_;
};

} // namespace

SaveDialog::SaveDialog(QWidget* parent) : QFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilter(QStringLiteral("BMP files (*.bmp)"));
    setDefaultSuffix(QStringLiteral("bmp"));
    // Our own dialog on every desktop, so that the rule on missing folders holds.
    setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    setSizeGripEnabled(true);
    setProxyModel(new HeaderIconsOnce(this));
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
