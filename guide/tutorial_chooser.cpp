#include "guide/tutorial_chooser.h"

#include "platform/fonts.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace vm {

namespace {

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QRect& pixels) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(pixels);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Two one-pixel lines, shadow over highlight: an etched separator.
void AddSeparator(QWidget* parent, std::int32_t top) {
    const std::array<std::pair<std::int32_t, QColor>, 2> lines = {
        {{top, ButtonShadowColour()}, {top + 15, HighlightColour3D()}}};
    for (const auto& [y, colour] : lines) {
        auto* line = new QWidget(parent);
        line->setGeometry(TwipsRect(0, y, 4215, 15));
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, colour);
        line->setPalette(palette);
    }
}

} // namespace

TutorialChooser::TutorialChooser(QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)) {
    SetUpModalDialog(*this, QStringLiteral("TutorialF"), QStringLiteral("Tutorials"), 4170, 3555);

    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("HeadingBand"));
    band->setGeometry(TwipsRect(0, 0, 4215, 375));
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, ActiveTitleColour());
    band->setPalette(bandPalette);

    QLabel* heading =
        AddLabel(this, "HeadingLbl", QStringLiteral("Which tutorial would you like to see?"),
                 TwipsRect(60, 60, 4035, 255));
    heading->setFont(SansFont(9.75));
    QPalette headingPalette = heading->palette();
    headingPalette.setColor(QPalette::WindowText, HighlightTextColour());
    heading->setPalette(headingPalette);

    struct Entry {
        Tutorial Which;
        const char* Name;
        QString Caption;
        std::int32_t Top;
        const char* LabelName;
        QString About;
        std::int32_t AboutWidth;
    };
    const std::array<Entry, 3> entries = {{
        {Tutorial::BasicUse, "tutButtons0", QStringLiteral("Basic Use"), 420, "BasicUseLbl",
         QStringLiteral("Learn how to add your information to Vellumark to make the software "
                        "work for you."),
         3975},
        {Tutorial::Subjects, "tutButtons2", QStringLiteral("Subject Management"), 1500,
         "SubjectsLbl",
         QStringLiteral("See how to hide, edit and remove your existing subjects from Vellumark."),
         4035},
        {Tutorial::Sharing, "tutButtons1", QStringLiteral("Sharing Information"), 2580,
         "SharingLbl",
         QStringLiteral("Learn about sharing information with the Import Project and Export "
                        "Projects functions."),
         4035},
    }};
    for (const Entry& entry : entries) {
        auto* button = new QPushButton(entry.Caption, this);
        button->setObjectName(QString::fromLatin1(entry.Name));
        button->setGeometry(TwipsRect(60, entry.Top, 4035, 375));
        button->setAutoDefault(false);
        const Tutorial which = entry.Which;
        connect(button, &QPushButton::clicked, this, [this, which] { ButtonClicked(which); });
        AddLabel(this, entry.LabelName, entry.About,
                 TwipsRect(60, entry.Top + 420, entry.AboutWidth, 495));
    }
    AddSeparator(this, 1380);
    AddSeparator(this, 2460);

    CentreOnScreen(*this, ScreenArea::Available);
}

void TutorialChooser::ButtonClicked(Tutorial tutorial) {
    m_choice = tutorial;
    accept();
}

void ShowTutorials(TutorialPlayer& player, QWidget* owner) {
    if (player.Playing())
        return; // the menu was opened by hand while a tutorial plays
    std::optional<Tutorial> choice;
    {
        TutorialChooser chooser(owner);
        chooser.exec();
        choice = chooser.Choice();
    } // unloaded before the tutorial starts
    if (choice)
        player.Play(*choice);
}

} // namespace vm
