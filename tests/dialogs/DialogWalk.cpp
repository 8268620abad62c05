#include "dialogs/DialogWalk.h"

#include <QCoreApplication>
#include <QDir>
#include <QLayout>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <string>

int WalkPoints() {
    const char* points = std::getenv("KALVOR_TEST_PT");
    return points && *points ? std::atoi(points) : 0;
}

std::string WalkDpi() {
    const char* dpi = std::getenv("KALVOR_TEST_DPI");
    return dpi && *dpi ? dpi : "96";
}

void Walk::Forget(const std::string& page, const std::string& part) {
    std::erase_if(faults_, [&](const std::string& fault) {
        return fault.rfind(page + ": ", 0) == 0 && fault.find(part) != std::string::npos;
    });
}

void Walk::Page(QWidget& window, const std::string& name, const std::vector<PaintedText>& painted,
                bool show) {
    if (show && !window.isVisible()) window.show();
    QCoreApplication::processEvents();
    window.ensurePolished();
    if (window.layout()) window.layout()->activate();
    for (const std::string& fault : LayoutFaults(window, painted)) Fault(name, fault);
    for (const std::string& fault : DisabledLookFaults(window)) Fault(name, fault);
    ++pages_;
    if (const char* folder = std::getenv("KALVOR_DIALOG_GRABS")) {
        QDir().mkpath(folder);
        window.grab().save(QString("%1/%2-%3.png")
                               .arg(folder,
                                    QString::fromStdString(WalkDpi() + "-" +
                                                           std::to_string(WalkPoints()) + "pt"),
                                    QString::fromStdString(name)));
    }
}
