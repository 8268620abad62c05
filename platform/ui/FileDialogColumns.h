#pragma once

// Qt's own file dialog opens its Size, Type and Date columns at fixed widths that leave
// out the cell margins, so their texts are cut, and its Name column pushes them out of
// view. Installed on the application, this widens each of those columns to its widest text
// and the dialog, within its screen, until they show, whenever a file dialog shows or
// lists a folder.

#include <QObject>

class QFileDialog;

class FileDialogColumns : public QObject {
public:
    // Installs one filter on the application; later calls do nothing.
    static void Install();
    // Widens the dialog's detail columns now and whenever its folder's rows come in.
    static void Fit(QFileDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
