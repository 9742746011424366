/*
 * Paints an animated picture of a small circuit board and shows it in the About dialog. While the
 * picture is visible, a timer calls step, which turns the elapsed time into a phase; set_phase
 * stores it and asks for a repaint, and paintEvent draws the whole scene anew with the pulses
 * placed by that phase. The scene is laid out in fixed pixel coordinates, so the tracks, pads,
 * chip and labels must be moved together.
 */
#include "app/win_help_about.h"
#include "app/win_main.h"
#include "model/globals.h"
#include <QDialogButtonBox>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QColor mask_green(22, 92, 52);
const QColor mask_edge(14, 64, 36);
const QColor copper(214, 168, 84);
const QColor copper_dark(150, 110, 50);
const QColor silk(236, 240, 230);

// The copper tracks of the little board, in picture coordinates.
QVector<QPainterPath> track_paths()
{
    // The track ends are tied to parts that paintEvent draws. The left tracks start at x 62 and y
    // 96, 124, 152 and 180, the centres of the connector pads (96 + 28 * i); the right ones start
    // at y 116, 132 and 148, the middles of the first three chip pins, and end on the left edges
    // of the part outlines at x 318.
    QVector<QPainterPath> paths;
    auto path = [&](std::initializer_list<QPointF> pts) {
        QPainterPath p;
        auto it = pts.begin();
        // The first point is read without a test, so a list needs at least one.
        p.moveTo(*it);
        for (++it; it != pts.end(); ++it)
            p.lineTo(*it);
        paths.append(p);
    };
    // Left connector to the chip's left pins.
    path({{62, 96}, {110, 96}, {130, 116}, {158, 116}});
    path({{62, 124}, {158, 124}});
    path({{62, 152}, {110, 152}, {130, 132}, {158, 132}});
    path({{62, 180}, {120, 180}, {140, 160}, {140, 148}, {158, 148}});
    // Chip's right pins to the resistors and the via field.
    path({{242, 116}, {268, 116}, {288, 96}, {318, 96}});
    path({{242, 132}, {300, 132}, {318, 150}});
    path({{242, 148}, {262, 148}, {282, 168}, {282, 196}, {318, 196}});
    // Bottom bus.
    path({{176, 170}, {176, 206}, {200, 230}, {300, 230}});
    path({{224, 170}, {224, 196}, {236, 208}, {338, 208}});
    return paths;
}

// Draws the copper, then a dark hole of 0.42 times its radius on top: r = 7 gives a hole of 2.94.
// The painter is left with no pen and the dark brush, so the caller has to set its own before
// drawing anything else.
void draw_pad(QPainter &p, QPointF c, double r, bool square = false)
{
    p.setPen(Qt::NoPen);
    p.setBrush(copper);
    if (square)
        p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    else
        p.drawEllipse(c, r, r);
    p.setBrush(QColor(20, 30, 24));
    p.drawEllipse(c, r * 0.42, r * 0.42);
}
}

about_picture::about_picture(QWidget *parent) : QWidget(parent)
{
    setFixedSize(picture_width, picture_height);
    // Qt does not clear the background first, so paintEvent must cover the whole widget itself;
    // its gradient fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // 40 ms makes 25 frames a second. The timer is not started here but when the picture is shown.
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &about_picture::step);
}

// Keeps the fractional part, so the phase wraps round: 1.25 becomes 0.25 and -0.25 becomes 0.75.
// The repaint is queued by update, not done within the call.
void about_picture::set_phase(double p)
{
    phase_ = p - std::floor(p);
    update();
}

// The phase comes from the clock and not from a count of ticks: at 4500 ms the remainder is 1500
// and the phase 0.5. A late tick makes the pulses jump ahead instead of slowing them.
void about_picture::step()
{
    // One pulse run every three seconds, whatever the timer's jitter.
    set_phase(double(clock_.elapsed() % 3000) / 3000.0);
}

void about_picture::showEvent(QShowEvent *)
{
    // The clock must run before the first tick, as step reads it. Starting it again on each show
    // begins a new run.
    clock_.start();
    timer_.start();
}

void about_picture::hideEvent(QHideEvent *)
{
    // A hidden picture needs no frames; showEvent starts the timer again.
    timer_.stop();
}

// Draws from back to front, so the order of the blocks decides what covers what: the pulses come
// after the pads and the chip and therefore glow over them.
void about_picture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, picture_width, picture_height);

    QLinearGradient sky(all.topLeft(), all.bottomLeft());
    sky.setColorAt(0, QColor(16, 32, 40));
    sky.setColorAt(0.55, QColor(30, 58, 68));
    sky.setColorAt(1, QColor(12, 22, 30));
    p.fillRect(all, sky);

    // Faint design grid behind everything.
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    for (int x = 10; x < picture_width; x += 20)
        p.drawLine(x, 0, x, picture_height);
    for (int y = 10; y < picture_height; y += 20)
        p.drawLine(0, y, picture_width, y);

    // The board.
    const QRectF board(40, 60, 320, 200);
    p.setPen(QPen(mask_edge, 3));
    p.setBrush(mask_green);
    p.drawRoundedRect(board, 10, 10);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(board.adjusted(4, 4, -4, -4), 7, 7);
    // Each hole lies 14 pixels in from two board edges: 40 + 14 = 54 and 60 + 14 = 74 for the top
    // left one.
    for (QPointF hole : {QPointF(54, 74), QPointF(346, 74), QPointF(54, 246), QPointF(346, 246)})
        draw_pad(p, hole, 7);

    const QVector<QPainterPath> tracks = track_paths();
    // draw_pad has left its dark brush set; without this, drawPath would fill the areas between
    // the bends of the tracks.
    p.setBrush(Qt::NoBrush);
    // The dark lines are 6 wide and the copper over them 4, which leaves a rim of 1 pixel on
    // either side. All the dark lines go first, so that no rim can run across another track's
    // copper.
    p.setPen(QPen(copper_dark, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPainterPath &t : tracks)
        p.drawPath(t);
    p.setPen(QPen(copper, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPainterPath &t : tracks)
        p.drawPath(t);

    // Edge connector pads.
    for (int i = 0; i < 4; ++i)
        draw_pad(p, QPointF(62, 96 + 28 * i), 7, i == 0);
    // The chip.
    const QRectF chip(158, 104, 84, 66);
    // The pins go before the body, which covers their inner 4 pixels: the left ones span x 152 to
    // 162 and the body begins at 158. Pin i is centred on y 116 + 16 * i, where the tracks meet
    // it.
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 200, 205));
        p.drawRect(QRectF(152, 113 + 16 * i, 10, 6));
        p.drawRect(QRectF(238, 113 + 16 * i, 10, 6));
    }
    p.setBrush(QColor(28, 28, 32));
    p.setPen(QPen(QColor(60, 60, 66), 1));
    p.drawRoundedRect(chip, 4, 4);
    p.setBrush(QColor(60, 60, 66));
    p.drawEllipse(QPointF(170, 116), 3, 3);
    p.setPen(silk);
    // Fonts start from the widget's own but are sized in pixels, so the text keeps its proportion
    // to the fixed picture whatever the default point size.
    QFont chip_font = font();
    chip_font.setPixelSize(11);
    chip_font.setBold(true);
    p.setFont(chip_font);
    p.drawText(chip, Qt::AlignCenter, QStringLiteral("MVX-143"));
    // Two resistors and a capacitor in silk outline.
    p.setPen(QPen(silk, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(318, 88, 26, 16));
    p.drawRect(QRectF(318, 142, 26, 16));
    p.drawRect(QRectF(318, 188, 26, 16));
    for (QPointF c : {QPointF(322, 96), QPointF(340, 96), QPointF(322, 150), QPointF(340, 150),
                      QPointF(322, 196), QPointF(340, 196)})
        draw_pad(p, c, 4.5, true);
    // Vias at the ends of the bus.
    draw_pad(p, QPointF(300, 230), 5.5);
    draw_pad(p, QPointF(338, 208), 5.5);
    // Silk labels.
    QFont label_font = font();
    label_font.setPixelSize(9);
    p.setFont(label_font);
    p.setPen(silk);
    // The point given is the start of the baseline, here 4 pixels above the outline whose top is
    // at 88.
    p.drawText(QPointF(318, 84), QStringLiteral("R1"));
    p.drawText(QPointF(318, 138), QStringLiteral("R2"));
    p.drawText(QPointF(318, 184), QStringLiteral("C1"));
    p.drawText(QPointF(158, 100), QStringLiteral("U1"));
    p.drawText(QPointF(52, 252 - 14), QStringLiteral("J1"));

    // Signals running along the tracks.
    for (int i = 0; i < tracks.size(); ++i) {
        // The step of 0.37 per track spreads the pulses out: at phase 0.5, track 3 gets 1.61,
        // wrapped to 0.61. fmod keeps the value below 1, as pointAtPercent takes 0 to 1. Each
        // pulse crosses its track in the same time, so it moves faster on a longer one.
        const double t = std::fmod(phase_ + 0.37 * i, 1.0);
        const QPointF at = tracks[i].pointAtPercent(t);
        QRadialGradient glow(at, 11);
        glow.setColorAt(0, QColor(255, 250, 210, 230));
        glow.setColorAt(0.35, QColor(255, 210, 120, 150));
        // Fully transparent at radius 11, the radius of the ellipse drawn below, so the glow has
        // no visible rim.
        glow.setColorAt(1, QColor(255, 190, 80, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(at, 11, 11);
    }

    // Name, tagline, version.
    QFont title = font();
    title.setPixelSize(46);
    title.setBold(true);
    title.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(title);
    const QRectF title_box(0, 280, picture_width, 56);
    // The shadow is the same text, 2 pixels down and right, and has to be drawn before the gold
    // one.
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(title_box.translated(2, 2), Qt::AlignCenter, QStringLiteral("Molvex"));
    QLinearGradient gold(0, 284, 0, 336);
    gold.setColorAt(0, QColor(255, 236, 190));
    gold.setColorAt(1, copper);
    // Text is painted with the pen, so the gradient has to be the pen's brush. It runs in picture
    // coordinates, from y 284 to 336, over the height of the title.
    p.setPen(QPen(QBrush(gold), 1));
    p.drawText(title_box, Qt::AlignCenter, QStringLiteral("Molvex"));

    QFont sub = font();
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(220, 232, 236));
    p.drawText(QRectF(0, 338, picture_width, 22), Qt::AlignCenter, tr("Schematic capture and PCB layout"));
    QFont version = font();
    version.setPixelSize(12);
    p.setFont(version);
    p.setPen(QColor(160, 190, 200));
    p.drawText(QRectF(0, 362, picture_width, 18), Qt::AlignCenter,
               tr("Version %1").arg(globals().program_version));

    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawLine(QPointF(60, 392), QPointF(340, 392));

    QFont small = font();
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(QColor(170, 190, 196));
    p.drawText(QRectF(20, 400, picture_width - 40, 36), Qt::AlignCenter | Qt::TextWordWrap,
               tr("Symbols, footprints, routing with live clearance checks,\nground planes, Gerber and drill output."));
    p.setPen(QColor(120, 146, 154));
    p.drawText(QRectF(0, 440, picture_width, 18), Qt::AlignCenter,
               tr("Copyright \u00a9 the Molvex developers. Built with Qt %1.").arg(QLatin1String(qVersion())));
}

win_help_about::win_help_about(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("About"));
    auto *layout = new QVBoxLayout(this);
    // The dialog takes exactly the size its contents ask for and cannot be resized, with or
    // without the button row.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 0);
    picture_ = new about_picture(this);
    layout->addWidget(picture_);
    // start_program shows this dialog as a splash before it creates the main window; the picture
    // then stands without a button row.
    if (main_window()) {
        has_buttons_ = true;
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        buttons->setContentsMargins(8, 0, 8, 8);
        // Close has the reject role, so a click on it arrives as rejected and not as accepted.
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
}
