// The Chart Presentation page's form: orientation, labels, paint, placing and curves on the left;
// the Z axis, markers, thickness, the depth arrows and the preview on the right.

#include "pages/ChartPresentation.h"

#include "pages/EnginePicture.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pv::pages {

namespace {

// The names and captions of a group are matched by index, and CodedOptions receives the buttons in
// this order without any codes beside them. Moving an entry in one array therefore mislabels a
// button, and moving it in both changes the place the button has in its group.
const char* const ReverseNames[4] = {"rbReverseDefault", "rbReverseX", "rbReverseY", "rbReverseXY"};
const char* const ReverseCaptions[4] = {"&None", "&X", "&Y", "&Both"};
const char* const PlacementNames[4] = {"rbLeftBottom", "rbRightBottom", "rbLeftTop", "rbRightTop"};
const char* const PlacementCaptions[4] = {"LeftBottom", "RightBottom", "LeftTop", "RightTop"};
const char* const PaintNames[4] = {"rbPaintPlain", "rbPaintRaise", "rbPaintShade", "rbPaintLight"};
const char* const PaintCaptions[4] = {"Plain", "Raise", "Shade", "Light"};
const char* const PlaceNames[4] = {"rbPlaceDefault", "rbPlaceClustered", "rbPlaceStacked", "rbPlacePercent"};
const char* const PlaceCaptions[4] = {"Default", "Clustered", "Stacked", "Percent"};
const char* const CurveNames[4] = {"rbNcNone", "rbNcDraw", "rbNcFill", "rbNcVar"};
const char* const CurveCaptions[4] = {"None", "Draw", "Fill", "VaR"};

// Four options in a row of a frame, choosing among themselves only.
QWidget* OptionRow(QWidget* parent, const char* const (&names)[4], const char* const (&captions)[4], CodedOptions& group) {
    // The row is a widget of its own because Qt makes radio buttons exclusive among those with the
    // same parent. Placed directly in a shared parent, the buttons of different groups could
    // switch one another off.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    std::vector<QRadioButton*> options;
    for (int i = 0; i < 4; ++i) {
        options.push_back(Option(row, names[i], captions[i]));
        layout->addWidget(options.back());
    }
    layout->addStretch(1);
    OptionGroup(row, {options[0], options[1], options[2], options[3]});
    // Replaces the caller's empty group. It holds plain pointers to buttons that belong to the
    // row, so it is of use as long as the page's widgets exist.
    group = CodedOptions(options);
    return row;
}

QToolButton* Arrow(QWidget* parent, const char* name, Qt::ArrowType direction, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(direction);
    button->setToolTip(tip);
    // A button held down keeps sending clicked, so the depth goes on moving until moveDepth()
    // stops it at the limit. From 0 to 0.75 that takes about 15 steps of 0.05.
    button->setAutoRepeat(true);
    button->setStyleSheet("QToolButton { background: #C0C0C0; border: 1px solid #808080; }");
    button->setFixedSize(24, 24);
    return button;
}

} // namespace

QGroupBox* ChartPresentation::buildOptions(const char* caption, const char* name, const char* const (&names)[4],
                                           const char* const (&captions)[4], CodedOptions& group) {
    QGroupBox* frame = Frame(this, caption, name);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(OptionRow(frame, names, captions, group));
    return frame;
}

// The two switches arrive as children of the page and move to the frame once their layout is part
// of the frame's layout.
QGroupBox* ChartPresentation::buildSwitchesAndOptions(const char* caption, const char* name, QCheckBox* first,
                                                      QCheckBox* second, const char* optionsLabel,
                                                      const char* const (&names)[4], const char* const (&captions)[4],
                                                      CodedOptions& group) {
    QGroupBox* frame = Frame(this, caption, name);
    auto* form = new QFormLayout(frame);
    auto* switches = new QHBoxLayout;
    switches->addWidget(first);
    switches->addWidget(second);
    switches->addStretch(1);
    // A row made of a layout alone spans both columns of the form, so the switches do not line up
    // with the options' label.
    form->addRow(switches);
    form->addRow(optionsLabel, OptionRow(frame, names, captions, group));
    return frame;
}

// Creates the fields that load(), writeTo() and connectHandlers() use, so it must run before any
// of them. The letters marked with & differ throughout the page; a second use of one would make
// its Alt key move between the fields instead of acting at once.
void ChartPresentation::build() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);

    auto* left = new QVBoxLayout;
    // Both switches must be assigned before the next call, which takes the pointers by value.
    cbIsRotated = Switch(this, "cbIsRotated", "Is &Rotated");
    cbIs3D = Switch(this, "cbIs3D", "Is &3D");
    left->addWidget(buildSwitchesAndOptions("Orientation", "frmOrientation", cbIsRotated, cbIs3D, "Reversed:", ReverseNames,
                                            ReverseCaptions, reverse_));
    cbShowXTitle = Switch(this, "cbShowXTitle", "X &Title");
    cbShowYTitle = Switch(this, "cbShowYTitle", "Y T&itle");
    left->addWidget(buildSwitchesAndOptions("Labels", "frmLabels", cbShowXTitle, cbShowYTitle, "Placement:", PlacementNames,
                                            PlacementCaptions, labelStyle_));
    left->addWidget(buildOptions("Paint", "frmPaint", PaintNames, PaintCaptions, paintStyle_));
    left->addWidget(buildOptions("Contents:", "frmContents", PlaceNames, PlaceCaptions, placeStyle_));
    left->addWidget(buildOptions("Curve", "frmCurve", CurveNames, CurveCaptions, curveStyle_));
    left->addStretch(1);
    grid->addLayout(left, 0, 0);

    auto* right = new QVBoxLayout;
    auto* sides = new QHBoxLayout;
    QGroupBox* zAxis = Frame(this, "Z Axis", "frmZAxis");
    auto* zLayout = new QVBoxLayout(zAxis);
    // The frame exists already here, so the switches get it as their parent from the start.
    cbZGridVisible = Switch(zAxis, "cbZGridVisible", "&Grid lines");
    cbShowZLabels = Switch(zAxis, "cbShowZLabels", "&Labels");
    zLayout->addWidget(cbZGridVisible);
    zLayout->addWidget(cbShowZLabels);
    sides->addWidget(zAxis);
    QGroupBox* markers = Frame(this, "Markers", "frmMarkers");
    auto* markersForm = new QFormLayout(markers);
    chkShowDataPoints = Switch(markers, "chkShowDataPoints", "Show &Markers");
    txtPointSize = NumberBox(markers, "txtPointSize");
    markersForm->addRow(chkShowDataPoints);
    // The form layout makes the box the buddy of its label, which is how Alt+Z reaches it.
    markersForm->addRow("Si&ze:", txtPointSize);
    sides->addWidget(markers);
    right->addLayout(sides);

    auto* note = new QLabel("The height of the lines/curves for all types of axis. The width of the bars for scale axises.", this);
    note->setWordWrap(true);
    right->addWidget(note);
    auto* thickness = new QFormLayout;
    txtThickness = NumberBox(this, "txtThickness");
    thickness->addRow("T&hickness:", txtThickness);
    right->addLayout(thickness);

    // The preview, with the arrows that move the depth of the 3D view beside it.
    auto* previewRow = new QHBoxLayout;
    // The preview was made by the constructor, since it needs an engine; here it only gets its
    // place and a lower bound for its size.
    preview_->setMinimumSize(220, 170);
    previewRow->addWidget(preview_, 1);
    previewRow->addWidget(buildDepthArrows(), 0, Qt::AlignVCenter);
    // The stretch gives spare height to the preview row rather than to the fields above it.
    right->addLayout(previewRow, 1);
    grid->addLayout(right, 0, 1);
    // Extra width goes to the right column, and with it to the preview, while the options on the
    // left keep their size.
    grid->setColumnStretch(1, 1);
}

QWidget* ChartPresentation::buildDepthArrows() {
    auto* pad = new QWidget(this);
    pad->setObjectName("frmDepth");
    auto* layout = new QGridLayout(pad);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    cmdZU = Arrow(pad, "cmdZU", Qt::UpArrow, "Deeper upwards");
    cmdZL = Arrow(pad, "cmdZL", Qt::LeftArrow, "Deeper to the right");
    cmdZR = Arrow(pad, "cmdZR", Qt::RightArrow, "Deeper to the left");
    cmdZD = Arrow(pad, "cmdZD", Qt::DownArrow, "Deeper downwards");
    // The arrows form a cross in a grid of three by three cells, whose centre and corners stay
    // empty.
    layout->addWidget(cmdZU, 0, 1);
    layout->addWidget(cmdZL, 1, 0);
    layout->addWidget(cmdZR, 1, 2);
    layout->addWidget(cmdZD, 2, 1);
    return pad;
}

void ChartPresentation::connectHandlers() {
    // The constructor has set the object name by now, so the guard is given the name of the form
    // in use, property page or tab.
    const std::string source = objectName().toStdString();
    auto edit = ui::Guard(source, [this] { edited(); });
    for (QCheckBox* box : {cbIsRotated, cbIs3D, cbShowXTitle, cbShowYTitle, cbZGridVisible, cbShowZLabels, chkShowDataPoints})
        connect(box, &QCheckBox::toggled, this, edit);
    for (const CodedOptions* group : {&reverse_, &labelStyle_, &paintStyle_, &placeStyle_, &curveStyle_})
        for (QRadioButton* option : group->options())
            connect(option, &QRadioButton::toggled, this, [edit](bool on) {
                // Choosing another option toggles two buttons, the old one off and the new one on.
                // Reacting to the one switched on gives one edit per choice, made when the new
                // option is already checked.
                if (on) edit();
            });
    // textChanged comes with each typed character and also when load() sets the text, which is why
    // edited() asks the loading guard first.
    for (QLineEdit* box : {txtThickness, txtPointSize}) connect(box, &QLineEdit::textChanged, this, edit);
    // The sign of x runs against the arrow: the right arrow lowers depthX_ and the left one raises
    // it, in keeping with their tooltips. Upwards raises depthY_.
    connect(cmdZR, &QToolButton::clicked, this, ui::Guard(source, [this] { moveDepth(-DepthStep, 0); }));
    connect(cmdZL, &QToolButton::clicked, this, ui::Guard(source, [this] { moveDepth(DepthStep, 0); }));
    connect(cmdZU, &QToolButton::clicked, this, ui::Guard(source, [this] { moveDepth(0, DepthStep); }));
    connect(cmdZD, &QToolButton::clicked, this, ui::Guard(source, [this] { moveDepth(0, -DepthStep); }));
}

} // namespace pv::pages
