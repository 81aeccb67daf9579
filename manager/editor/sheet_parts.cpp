/*
 * Creates a fixed text on a parent at a given place with the look's colour, and applies only the
 * options the look asks for: object name, centring and a sunken border.
 */
#include "editor/sheet_parts.h"

namespace editor {

kv::StaticText* newText(QWidget* parent, const QString& caption, const QRect& place,
                        const TextLook& look) {
    auto* text = new kv::StaticText(caption, parent);
    if (look.name != nullptr) {
        text->setObjectName(QString::fromLatin1(look.name));
    }
    text->setGeometry(place);
    text->setColor(look.color);
    if (look.centred) {
        text->setAlignment(Qt::AlignHCenter);
    }
    if (look.sunken) {
        text->setBorderStyle(kv::StaticText::Border::Sunken);
    }
    return text;
}

}  // namespace editor
