// The Chart Styles page's form: the "Scale" frame with the axis shown, the "Series" frame, and
// beside them scrolling, tips, the selected row and the pie; and which edit runs which handler.

#include "pages/ChartStyles.h"

#include "ui/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pv::pages {

namespace {

// The row's layout takes the widgets over as children of the row, whatever parent they were made
// with. The closing stretch absorbs spare width, so they stay packed to the left, and the zero
// margins line the row up with the form's other fields.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) layout->addWidget(widget);
    layout->addStretch(1);
    return row;
}

// The series controls' narrow face, or the nearest one installed.
QFont NarrowFont(const QFont& base) {
    // Qt goes through the families in order and takes one that is installed; the base font's own
    // family stands last, so a system without a narrow face still shows the usual one.
    QFont narrow = base;
    narrow.setFamilies({"Arial Narrow", "Liberation Sans Narrow", "DejaVu Sans Condensed", base.family()});
    narrow.setPointSizeF(8.25);
    return narrow;
}

} // namespace

// The scale and series frames fill columns 0 and 1 over three grid rows, while column 2 stacks
// scrolling, tips and pie in those same rows. This has to run before connectHandlers(), which
// connects to the widgets made here.
void ChartStyles::build() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addWidget(buildScale(), 0, 0, 3, 1);
    grid->addWidget(buildSeries(), 0, 1, 3, 1);
    grid->addWidget(buildScrolling(), 0, 2);

    auto* tips = Frame(this, "Tips", "frmTips");
    auto* tipsLayout = new QVBoxLayout(tips);
    rbTagAlways = Option(tips, "rbTagAlways", "Mouse o&ver");
    rbTagOnClick = Option(tips, "rbTagOnClick", "Mouse &down");
    tipsLayout->addWidget(rbTagAlways);
    tipsLayout->addWidget(rbTagOnClick);
    grid->addWidget(tips, 1, 2);

    auto* pie = Frame(this, "Pie", "frmPie");
    auto* pieForm = new QFormLayout(pie);
    cmbPieStyle = ChoiceList(pie, "cmbPieStyle");
    cmbPieType = ChoiceList(pie, "cmbPieType");
    pieForm->addRow("St&yle:", cmbPieStyle);
    pieForm->addRow("T&ype:", cmbPieType);
    grid->addWidget(pie, 2, 2);

    cbShowSelectedRow = Switch(this, "cbShowSelectedRow", "Display only selected ro&w ");
    grid->addWidget(cbShowSelectedRow, 3, 0, 1, 3);
    // Row 4 holds no widget. As the only row with a stretch factor it takes the spare height, so a
    // tall page does not pull the frames apart.
    grid->setRowStretch(4, 1);
    // The width is shared 3:3:2 as far as the minimum sizes allow: of 800 pixels, margins and
    // spacing aside, the first two columns get 300 each and the third 200.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
}

QGroupBox* ChartStyles::buildScale() {
    auto* scale = Frame(this, "Scale", "frmScale");
    auto* form = new QFormLayout(scale);
    cmbAxis = ChoiceList(scale, "cmbAxis");
    // The position in the list is the axis number that loadAxis() and writeAxis() go by, so the
    // captions can't be reordered on their own.
    cmbAxis->addItems({"Primary Y-Axis", "Secondary Y-Axis", "X-Axis"});
    // Filling an empty combo box selects its first entry. Taking that back leaves no axis chosen,
    // so that a later choice of row 0 counts as a change and emits currentIndexChanged.
    cmbAxis->setCurrentIndex(-1);
    form->addRow("&Axis:", cmbAxis);
    chkAxisVisible = Switch(scale, "chkAxisVisible", "&Visible");
    form->addRow(chkAxisVisible);
    txtLabelTitle = TextBox(scale, "txtLabelTitle");
    form->addRow("&Title:", txtLabelTitle);

    rbGroup = Option(scale, "rbGroup", "&Category");
    rbValue = Option(scale, "rbValue", "Val&ue");
    rbNormal = Option(scale, "rbNormal", "&Normal");
    rbLogarithmic = Option(scale, "rbLogarithmic", "&Logarithmic");
    rbArithmetic = Option(scale, "rbArithmetic", "A&rithmetic");
    rbGeometric = Option(scale, "rbGeometric", "&Geometric");
    // Three groups for three pairs: the pairs are independent choices, so one option of each can
    // be on at the same time.
    OptionGroup(scale, {rbGroup, rbValue});
    OptionGroup(scale, {rbNormal, rbLogarithmic});
    OptionGroup(scale, {rbArithmetic, rbGeometric});
    form->addRow(Row(scale, {rbGroup, rbValue}));
    form->addRow(Row(scale, {rbNormal, rbLogarithmic}));
    form->addRow(Row(scale, {rbArithmetic, rbGeometric}));

    txtBase = NumberBox(scale, "txtBase");
    form->addRow("&Base:", txtBase);
    chkIsAbsolute = Switch(scale, "chkIsAbsolute", "&IsAbsolute");
    form->addRow(chkIsAbsolute);
    txtScaleMin = NumberBox(scale, "txtScaleMin");
    txtScaleMax = NumberBox(scale, "txtScaleMax");
    form->addRow("M&in:", txtScaleMin);
    form->addRow("Ma&x:", txtScaleMax);
    txtLabelCount = NumberBox(scale, "txtLabelCount");
    form->addRow("Label&s:", txtLabelCount);
    cbxMultiLineLabels = Switch(scale, "cbxMultiLineLabels", "&Multi-line labels");
    form->addRow(cbxMultiLineLabels);
    return scale;
}

// The list has the only stretch in the frame and grows with it; the grid below holds caption,
// field and reset button for colour, shape and marker. The narrow font is set control by control,
// so the frame's own title keeps the page's font.
QGroupBox* ChartStyles::buildSeries() {
    auto* series = Frame(this, "Series", "frmSeries");
    QFont narrow = NarrowFont(font());
    auto* layout = new QVBoxLayout(series);
    lstSeries = new QListWidget(series);
    lstSeries->setObjectName("lstSeries");
    lstSeries->setFont(narrow);
    lstSeries->setMinimumHeight(90);
    layout->addWidget(lstSeries, 1);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    // The buddy makes the Alt key of the caption's "&" letter move the focus to the field. The
    // label is given `series` as its parent by hand, because `fields` joins the frame's layout
    // only after the rows are added.
    auto addRow = [&](int row, const QString& caption, QWidget* field, QPushButton* reset) {
        auto* label = new QLabel(caption, series);
        label->setFont(narrow);
        label->setBuddy(field);
        field->setFont(narrow);
        reset->setFont(narrow);
        fields->addWidget(label, row, 0);
        fields->addWidget(field, row, 1);
        fields->addWidget(reset, row, 2);
    };
    lblColor = new QPushButton(series);
    lblColor->setObjectName("lblColor");
    // Most styles leave the background of a flat button unpainted; with autoFillBackground it is
    // filled from the palette, so a button can serve as the colour swatch and still be clicked or
    // reached by keyboard.
    lblColor->setFlat(true);
    lblColor->setAutoFillBackground(true);
    lblColor->setMinimumWidth(90);
    cmdResetColor = new QPushButton("Reset", series);
    cmdResetColor->setObjectName("cmdResetColor");
    // The shape and marker lists get no entries here, unlike the axis and layout lists, whose
    // captions are fixed in this form.
    cmdShape = ChoiceList(series, "cmdShape");
    cmdResetShape = new QPushButton("Reset", series);
    cmdResetShape->setObjectName("cmdResetShape");
    cmdPoint = ChoiceList(series, "cmdPoint");
    cmdResetPoint = new QPushButton("Reset", series);
    cmdResetPoint->setObjectName("cmdResetPoint");
    addRow(0, "C&olor:", lblColor, cmdResetColor);
    addRow(1, "S&hape:", cmdShape, cmdResetShape);
    addRow(2, "Mar&ker:", cmdPoint, cmdResetPoint);
    fields->setColumnStretch(1, 1);
    layout->addLayout(fields);

    chkIsSecondYAxis = Switch(series, "chkIsSecondYAxis", "Use secondary Y A&xis");
    chkForceBreak = Switch(series, "chkForceBreak", "&Force Break");
    chkIsSecondYAxis->setFont(narrow);
    chkForceBreak->setFont(narrow);
    layout->addWidget(chkIsSecondYAxis);
    layout->addWidget(chkForceBreak);
    return series;
}

QGroupBox* ChartStyles::buildScrolling() {
    auto* scrolling = Frame(this, "Scrolling", "frmScrolling");
    auto* form = new QFormLayout(scrolling);
    chkScrollEnable = Switch(scrolling, "chkScrollEnable", "&Enable Data Scrolling");
    form->addRow(chkScrollEnable);
    txtScrollOrigin = NumberBox(scrolling, "txtScrollOrigin");
    txtScrollExtent = NumberBox(scrolling, "txtScrollExtent");
    txtScrollIncrement = NumberBox(scrolling, "txtScrollIncrement");
    cmbScrollLayout = TypableList(scrolling, "cmbScrollLayout");
    // Filling the list selects "None". That marks nothing as changed, since the list is connected
    // only later, in connectHandlers().
    cmbScrollLayout->addItems({"None", "Horizontal", "Vertical"});
    form->addRow("O&rigin:", txtScrollOrigin);
    form->addRow("Ex&tent:", txtScrollExtent);
    form->addRow("&Delta:", txtScrollIncrement);
    form->addRow("&Layout:", cmbScrollLayout);
    return scrolling;
}

void ChartStyles::connectHandlers() {
    // The name is read once and handed to each guard, so the object name has to be set before this
    // method runs.
    const std::string source = objectName().toStdString();
    auto guarded = [&](auto handler) { return ui::Guard(source, handler); };
    connect(cmbAxis, &QComboBox::currentIndexChanged, this, guarded([this] { loadAxis(); }));
    // Edits of the scale lock the axis list until the page is written.
    auto rules = guarded([this] { scaleRules(); });
    for (QRadioButton* option : {rbGroup, rbValue, rbNormal, rbLogarithmic, rbArithmetic, rbGeometric})
        connect(option, &QRadioButton::toggled, this, [rules](bool on) {
            // Choosing the other option of a pair emits toggled twice, once for the button going
            // off and once for the one going on. Taking only the latter runs the rules once for
            // each choice.
            if (on) rules();
        });
    connect(chkIsAbsolute, &QCheckBox::toggled, this, rules);
    // textChanged is emitted for text set by code as well as for typing, so filling the boxes for
    // another axis gets to scaleRules() too; scaleGuard_ is there to keep it quiet then.
    for (QLineEdit* box : {txtLabelCount, txtLabelTitle, txtScaleMin, txtScaleMax})
        connect(box, &QLineEdit::textChanged, this, rules);
    // These two controls do not go through scaleRules(): an edit only marks the page changed.
    MarkChangedOnEdit(this, {chkAxisVisible, txtBase});

    connect(lstSeries, &QListWidget::currentRowChanged, this, guarded([this] { loadSeries(); }));
    // One handler without arguments serves four controls, so seriesEdited() is not told which of
    // them changed. The colour stands apart, because its button reports clicks and holds no value
    // of its own.
    auto seriesEdit = guarded([this] { seriesEdited(); });
    connect(cmdShape, &QComboBox::currentIndexChanged, this, seriesEdit);
    connect(cmdPoint, &QComboBox::currentIndexChanged, this, seriesEdit);
    connect(chkIsSecondYAxis, &QCheckBox::toggled, this, seriesEdit);
    connect(chkForceBreak, &QCheckBox::toggled, this, seriesEdit);
    connect(lblColor, &QPushButton::clicked, this, guarded([this] { chooseColor(); }));
    connect(cmdResetColor, &QPushButton::clicked, this, guarded([this] { resetColor(); }));
    // The list, the member's name and the entries belong together: resetCode() serves both shape
    // and marker and knows them apart only by these arguments.
    connect(cmdResetShape, &QPushButton::clicked, this, guarded([this] { resetCode(cmdShape, "shapeStyle", Shapes()); }));
    connect(cmdResetPoint, &QPushButton::clicked, this, guarded([this] { resetCode(cmdPoint, "markerStyle", Markers()); }));

    connect(chkScrollEnable, &QCheckBox::toggled, this, guarded([this] { scrollingSwitched(); }));
    // chkScrollEnable is not among these, as its toggle goes to scrollingSwitched() instead.
    MarkChangedOnEdit(this, {txtScrollOrigin, txtScrollExtent, txtScrollIncrement, rbTagAlways, rbTagOnClick,
                             cbShowSelectedRow});
    // Choosing a layout marks the page changed; typing one does not until it is written.
    connect(cmbScrollLayout, &QComboBox::currentIndexChanged, this, guarded([this] { markChanged(); }));

    // currentIndexChanged also comes when code selects an entry, so the lists go through
    // pieChosen(), which compares with the stored style, instead of marking the page changed
    // directly.
    connect(cmbPieStyle, &QComboBox::currentIndexChanged, this, guarded([this] { pieChosen(cmbPieStyle); }));
    connect(cmbPieType, &QComboBox::currentIndexChanged, this, guarded([this] { pieChosen(cmbPieType); }));
}

} // namespace pv::pages
