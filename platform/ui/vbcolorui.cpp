#include "vbcolorui.h"

#include "vbcolor.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

namespace {

// The application's style, but a drop-down list's text field is painted in
// the list's Base colour, flat, over the button face the style draws, and
// the list opens as a plain list in the same colours rather than as a menu
// in the menu's.
class DropDownFieldStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
        if (control != CC_ComboBox || !combo || combo->editable)
            return;
        const QRect field = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
        painter->fillRect(field, combo->palette.brush(QPalette::Base));
    }
};

QStyle *dropDownFieldStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        QStyle *base = QStyleFactory::create(QApplication::style()->name());
        style = base ? new DropDownFieldStyle(base) : new DropDownFieldStyle;
        // Lives as long as the application; a list outliving it falls back
        // to the application's style.
        style->setParent(qApp);
    }
    return style;
}

} // namespace

std::optional<VbColor::PaletteSlot> VbColor::paletteSlot(int index)
{
    constexpr auto A = QPalette::Active;
    switch (index) {
    case ScrollBars: return PaletteSlot{A, QPalette::Midlight};
    case Desktop: return PaletteSlot{A, QPalette::Dark};
    case ActiveTitleBar: return PaletteSlot{A, QPalette::Highlight};
    case InactiveTitleBar: return PaletteSlot{QPalette::Inactive, QPalette::Highlight};
    case MenuBar: return PaletteSlot{A, QPalette::Window};
    case WindowBackground: return PaletteSlot{A, QPalette::Base};
    case WindowFrame: return PaletteSlot{A, QPalette::Shadow};
    case MenuText: return PaletteSlot{A, QPalette::WindowText};
    case WindowText: return PaletteSlot{A, QPalette::Text};
    case TitleBarText: return PaletteSlot{A, QPalette::HighlightedText};
    case ActiveBorder: return PaletteSlot{A, QPalette::Button};
    case InactiveBorder: return PaletteSlot{QPalette::Inactive, QPalette::Button};
    // The multiple-document area paints its empty workspace in Dark.
    case ApplicationWorkspace: return PaletteSlot{A, QPalette::Dark};
    case Highlight: return PaletteSlot{A, QPalette::Highlight};
    case HighlightText: return PaletteSlot{A, QPalette::HighlightedText};
    case ButtonFace: return PaletteSlot{A, QPalette::Button};
    case ButtonShadow: return PaletteSlot{A, QPalette::Dark};
    case GrayText: return PaletteSlot{QPalette::Disabled, QPalette::WindowText};
    case ButtonText: return PaletteSlot{A, QPalette::ButtonText};
    case InactiveCaptionText: return PaletteSlot{QPalette::Inactive, QPalette::HighlightedText};
    case ThreeDHighlight: return PaletteSlot{A, QPalette::Light};
    case ThreeDDKShadow: return PaletteSlot{A, QPalette::Shadow};
    case ThreeDLight: return PaletteSlot{A, QPalette::Midlight};
    case InfoText: return PaletteSlot{A, QPalette::ToolTipText};
    case InfoBackground: return PaletteSlot{A, QPalette::ToolTipBase};
    case HotLight: return PaletteSlot{A, QPalette::Link};
    case GradientActiveTitleBar: return PaletteSlot{A, QPalette::Highlight};
    case GradientInactiveTitleBar: return PaletteSlot{QPalette::Inactive, QPalette::Highlight};
    case MenuHighlight: return PaletteSlot{A, QPalette::Highlight};
    case MenuBarFace: return PaletteSlot{A, QPalette::Window};
    default: return std::nullopt;
    }
}

QColor VbColor::toQColor(qint32 value, const QPalette &palette)
{
    if (!isSystemColor(value))
        return QColor(red(value), green(value), blue(value));
    // Only the low byte numbers the colour; other bits between are not looked at.
    const auto slot = paletteSlot(systemIndex(value));
    if (!slot)
        return QColor(0, 0, 0);
    return palette.color(slot->group, slot->role);
}

QColor VbColor::toQColor(qint32 value)
{
    // A chart redraw asks for thousands of plain colours; only a system
    // colour needs the palette (a copy of it is not free).
    if (!isSystemColor(value))
        return QColor(red(value), green(value), blue(value));
    return toQColor(value, QApplication::palette());
}

void VbColor::applyBackColor(QWidget *control, qint32 value)
{
    QPalette p = control->palette();
    p.setColor(QPalette::Base, toQColor(value, p));
    p.setColor(QPalette::Window, toQColor(value, p));
    control->setPalette(p);
    control->setAutoFillBackground(true);
    if (auto *list = qobject_cast<QComboBox *>(control); list && !list->isEditable())
        list->setStyle(dropDownFieldStyle());
}
