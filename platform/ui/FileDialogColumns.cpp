#include "platform/ui/FileDialogColumns.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace {

constexpr char kFittedProperty[] = "kalvorColumnsFitted";

// The dialog grows, within its screen, until every column shows: the name keeps its width.
void ShowAllColumns(QTreeView& tree) {
    QWidget* window = tree.window();
    const int missing = tree.header()->length() - tree.viewport()->width();
    if (missing <= 0 || !window) return;
    const QScreen* screen = window->screen();
    const int most = screen ? screen->availableGeometry().width() : window->width();
    const int width = std::min(window->width() + missing, most);
    if (width > window->width()) window->resize(width, window->height());
}

void Widen(QTreeView& tree) {
    QHeaderView* header = tree.header();
    const QAbstractItemView& view = tree;  // the tree's own hint, public only here
    // Name stays as the user or the dialog set it; the others show their whole texts.
    for (int column = 1; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int need = std::max(header->sectionSizeHint(column), view.sizeHintForColumn(column));
        if (need > header->sectionSize(column)) header->resizeSection(column, need);
    }
    ShowAllColumns(tree);
}

}  // namespace

void FileDialogColumns::Install() {
    static FileDialogColumns* installed = nullptr;
    if (installed || !qApp) return;
    installed = new FileDialogColumns(qApp);
    qApp->installEventFilter(installed);
}

void FileDialogColumns::Fit(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree) return;
    Widen(*tree);
    if (dialog.property(kFittedProperty).toBool()) return;
    dialog.setProperty(kFittedProperty, true);
    // The file system model lists a folder on its own thread: its rows come in later.
    if (auto* model = qobject_cast<QFileSystemModel*>(tree->model()))
        connect(model, &QFileSystemModel::directoryLoaded, tree, [tree] { Widen(*tree); });
}

bool FileDialogColumns::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) Fit(*dialog);
    }
    return QObject::eventFilter(watched, event);
}
