#include "app/ApplicationLook.h"

#include <QApplication>
#include <QFont>

#include "app/Skin.h"

namespace dp {

void ApplyApplicationLook(QApplication& app)
{
    // The forms are laid out for this face; on systems without it DejaVu Sans keeps the metrics close.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    app.setStyleSheet(ApplicationStyleSheet());
}

}  // namespace dp
