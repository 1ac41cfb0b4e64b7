// The identifiers of the settings notebooks' resource script KAPENBP.rc,
// by page (each page's namespace holds the page's template as kPage and
// its controls) and the texts of its string tables. A test checks that they
// agree with the script and that the notebooks' sources use no identifier
// of the script as a bare number.
#pragma once

namespace nbid {

// On every page.
inline constexpr unsigned long kUndoPage = 1001;  // PUSHBUTTON "Undo page"
// On the dialogs.
inline constexpr unsigned long kOk = 1;  // DEFPUSHBUTTON "OK"
inline constexpr unsigned long kCancel = 2;  // PUSHBUTTON "Cancel"

// "General" (17210).
namespace general {
inline constexpr unsigned long kPage = 17210;
inline constexpr unsigned long kNameLabel = 17100;  // STATIC "Name:"
inline constexpr unsigned long kNameField = 17101;  // ENTRYFIELD ""
inline constexpr unsigned long kTextLabel = 17102;  // STATIC "Text:"
inline constexpr unsigned long kTextField = 17097;  // ENTRYFIELD ""
inline constexpr unsigned long kLine2Label = 17445;  // STATIC "Line 2:"
inline constexpr unsigned long kLine2Field = 17446;  // ENTRYFIELD ""
inline constexpr unsigned long kLine3Label = 17447;  // STATIC "Line 3:"
inline constexpr unsigned long kLine3Field = 17448;  // ENTRYFIELD ""
inline constexpr unsigned long kTooltipLabel = 17817;  // STATIC "Tooltip:"
inline constexpr unsigned long kTooltipField = 17818;  // ENTRYFIELD ""
inline constexpr unsigned long kIDLabel = 17107;  // STATIC "ID:"
inline constexpr unsigned long kIDValue = 17108;  // STATIC ""
inline constexpr unsigned long kRunTimeLabel = 17104;  // STATIC "At run time:"
inline constexpr unsigned long kVisible = 17105;  // CHECKBOX "Visible"
inline constexpr unsigned long kEnabled = 17106;  // CHECKBOX "Enabled"
}  // namespace general

// "Size" (17340).
namespace size {
inline constexpr unsigned long kPage = 17340;
inline constexpr unsigned long kLeftLabel = 17342;  // STATIC "Left:"
inline constexpr unsigned long kLeftField = 17343;  // ENTRYFIELD ""
inline constexpr unsigned long kBottomLabel = 17346;  // STATIC "Bottom:"
inline constexpr unsigned long kBottomField = 17347;  // ENTRYFIELD ""
inline constexpr unsigned long kWidthLabel = 17348;  // STATIC "Width:"
inline constexpr unsigned long kWidthField = 17349;  // ENTRYFIELD ""
inline constexpr unsigned long kHeightLabel = 17354;  // STATIC "Height:"
inline constexpr unsigned long kHeightField = 17355;  // ENTRYFIELD ""
}  // namespace size

// "Names" (17470).
namespace namePair {
inline constexpr unsigned long kPage = 17470;
inline constexpr unsigned long kFirstNameLabel = 17471;  // STATIC "First name:"
inline constexpr unsigned long kFirstNameField = 17473;  // ENTRYFIELD ""
inline constexpr unsigned long kSecondNameLabel = 17474;  // STATIC "Second name:"
inline constexpr unsigned long kSecondNameField = 17472;  // ENTRYFIELD ""
inline constexpr unsigned long kUseNamePair = 17475;  // CHECKBOX "Use the name pair"
}  // namespace namePair

// "Options" (17020).
namespace pushButtonStyles {
inline constexpr unsigned long kPage = 17020;
inline constexpr unsigned long kTabStop = 17023;  // CHECKBOX "Tab stop"
inline constexpr unsigned long kGroup = 17026;  // CHECKBOX "Group"
inline constexpr unsigned long kVisible = 17022;  // CHECKBOX "Visible"
inline constexpr unsigned long kEnabled = 17024;  // CHECKBOX "Enabled"
inline constexpr unsigned long kShortcutKeyLabel = 17027;  // STATIC "Shortcut key:"
inline constexpr unsigned long kShortcutKeyList = 17028;  // LISTBOX ""
}  // namespace pushButtonStyles

// "Options" (17040).
namespace checkBoxStyles {
inline constexpr unsigned long kPage = 17040;
inline constexpr unsigned long kTabStop = 17042;  // CHECKBOX "Tab stop"
inline constexpr unsigned long kGroup = 17044;  // CHECKBOX "Group"
inline constexpr unsigned long kEnabled = 17043;  // CHECKBOX "Enabled"
inline constexpr unsigned long kSelectedStart = 17048;  // CHECKBOX "Selected at start"
inline constexpr unsigned long kSelectedField = 17047;  // CHECKBOX "Selected by the field"
inline constexpr unsigned long kThreeStates = 17041;  // CHECKBOX "Three states"
}  // namespace checkBoxStyles

// "Options" (17410).
namespace radioButtonStyles {
inline constexpr unsigned long kPage = 17410;
inline constexpr unsigned long kTabStop = 17412;  // CHECKBOX "Tab stop"
inline constexpr unsigned long kGroup = 17414;  // CHECKBOX "Group"
inline constexpr unsigned long kEnabled = 17413;  // CHECKBOX "Enabled"
inline constexpr unsigned long kSelectedStart = 17419;  // CHECKBOX "Selected at start"
inline constexpr unsigned long kSelectedField = 17415;  // CHECKBOX "Selected by the field"
inline constexpr unsigned long kSelectedClick = 17418;  // CHECKBOX "Selected by a click"
}  // namespace radioButtonStyles

// "Frame" (17680).
namespace frameDesign {
inline constexpr unsigned long kPage = 17680;
inline constexpr unsigned long kMainWindow = 17106;  // CHECKBOX "Main window"
inline constexpr unsigned long kOpenedStart = 17105;  // CHECKBOX "Opened at start"
inline constexpr unsigned long kModal = 17688;  // CHECKBOX "Modal"
inline constexpr unsigned long kClosedOwner = 17689;  // CHECKBOX "Closed with its owner"
inline constexpr unsigned long kWhenOpenedGroup = 17683;  // GROUPBOX "When opened"
inline constexpr unsigned long kDesigned = 17685;  // RADIOBUTTON "As designed"
inline constexpr unsigned long kMinimized = 17687;  // RADIOBUTTON "Minimized"
inline constexpr unsigned long kMaximized = 17686;  // RADIOBUTTON "Maximized"
inline constexpr unsigned long kPlacedSystem = 17684;  // RADIOBUTTON "Placed by the system"
}  // namespace frameDesign

// "Options" (17690).
namespace frameStyles {
inline constexpr unsigned long kPage = 17690;
inline constexpr unsigned long kBorderGroup = 17695;  // GROUPBOX "Border"
inline constexpr unsigned long kNone = 17708;  // RADIOBUTTON "None"
inline constexpr unsigned long kSizingBorder = 17694;  // RADIOBUTTON "Sizing border"
inline constexpr unsigned long kDialogBorder = 17691;  // RADIOBUTTON "Dialog border"
inline constexpr unsigned long kThinBorder = 17692;  // RADIOBUTTON "Thin border"
inline constexpr unsigned long kTitleBar = 17698;  // CHECKBOX "Title bar"
inline constexpr unsigned long kSystemMenu = 17697;  // CHECKBOX "System menu"
inline constexpr unsigned long kMinimizeButton = 17703;  // CHECKBOX "Minimize button"
inline constexpr unsigned long kMaximizeButton = 17699;  // CHECKBOX "Maximize button"
inline constexpr unsigned long kCloseButton = 17702;  // CHECKBOX "Close button"
inline constexpr unsigned long kDialogBackground = 17693;  // CHECKBOX "Dialog background"
inline constexpr unsigned long kNotTaskList = 17705;  // CHECKBOX "Not in the task list"
}  // namespace frameStyles

// "View" (17710).
namespace frameIcon {
inline constexpr unsigned long kPage = 17710;
inline constexpr unsigned long kIconFileLabel = 17717;  // STATIC "Icon file:"
inline constexpr unsigned long kIconFileField = 17718;  // ENTRYFIELD ""
inline constexpr unsigned long kBrowseButton = 17719;  // PUSHBUTTON "Browse..."
inline constexpr unsigned long kAcceleratorTable = 17713;  // CHECKBOX "Accelerator table"
inline constexpr unsigned long kMinimizedStart = 17715;  // CHECKBOX "Minimized at start"
}  // namespace frameIcon

// "Options" (17590).
namespace staticTextStyles {
inline constexpr unsigned long kPage = 17590;
inline constexpr unsigned long kGroup = 17608;  // CHECKBOX "Group"
inline constexpr unsigned long kFillBackground = 17605;  // CHECKBOX "Fill the background"
inline constexpr unsigned long kHalftone = 17598;  // CHECKBOX "Halftone"
inline constexpr unsigned long kFrame = 17599;  // CHECKBOX "Frame"
inline constexpr unsigned long kMnemonic = 17600;  // CHECKBOX "Mnemonic"
inline constexpr unsigned long kEllipsisEnd = 17601;  // CHECKBOX "Ellipsis at the end"
inline constexpr unsigned long kWordWrap = 17596;  // CHECKBOX "Word wrap"
inline constexpr unsigned long kFixedWidth = 17606;  // CHECKBOX "Fixed width"
inline constexpr unsigned long kFixedHeight = 17607;  // CHECKBOX "Fixed height"
inline constexpr unsigned long kAcrossGroup = 17591;  // GROUPBOX "Across"
inline constexpr unsigned long kLeft = 17594;  // RADIOBUTTON "Left"
inline constexpr unsigned long kCentre = 17593;  // RADIOBUTTON "Centre"
inline constexpr unsigned long kRight = 17595;  // RADIOBUTTON "Right"
inline constexpr unsigned long kUpDownGroup = 17592;  // GROUPBOX "Up and down"
inline constexpr unsigned long kTop = 17603;  // RADIOBUTTON "Top"
inline constexpr unsigned long kCentre2 = 17604;  // RADIOBUTTON "Centre"
inline constexpr unsigned long kBottom = 17602;  // RADIOBUTTON "Bottom"
}  // namespace staticTextStyles

// "Graphic" (17035).
namespace pushButtonPress {
inline constexpr unsigned long kPage = 17035;
inline constexpr unsigned long kKindGroup = 17032;  // GROUPBOX "Kind"
inline constexpr unsigned long kDefaultButton = 17030;  // RADIOBUTTON "Default button"
inline constexpr unsigned long kOrdinaryButton = 17031;  // RADIOBUTTON "Ordinary button"
inline constexpr unsigned long kHelpButton = 17029;  // RADIOBUTTON "Help button"
}  // namespace pushButtonPress

// "Options" (17080).
namespace comboBoxStyles {
inline constexpr unsigned long kPage = 17080;
inline constexpr unsigned long kTabStop = 17086;  // CHECKBOX "Tab stop"
inline constexpr unsigned long kGroup = 17088;  // CHECKBOX "Group"
inline constexpr unsigned long kScrollsText = 17087;  // CHECKBOX "Scrolls with the text"
inline constexpr unsigned long kWholeItemsOnly = 17091;  // CHECKBOX "Whole items only"
inline constexpr unsigned long kFixedWidth = 17089;  // CHECKBOX "Fixed width"
inline constexpr unsigned long kFixedHeight = 17090;  // CHECKBOX "Fixed height"
inline constexpr unsigned long kSortedValues = 17092;  // CHECKBOX "Sorted values"
inline constexpr unsigned long kValuesDatabase = 17093;  // CHECKBOX "Values from the database"
inline constexpr unsigned long kListGroup = 17082;  // GROUPBOX "List"
inline constexpr unsigned long kShownAlways = 17083;  // RADIOBUTTON "Shown always"
inline constexpr unsigned long kDropDown = 17084;  // RADIOBUTTON "Drop-down"
inline constexpr unsigned long kDropDownNoTyping = 17085;  // RADIOBUTTON "Drop-down, no typing"
}  // namespace comboBoxStyles

// "Options" (17150).
namespace entryFieldStyles {
inline constexpr unsigned long kPage = 17150;
inline constexpr unsigned long kTabStop = 17157;  // CHECKBOX "Tab stop"
inline constexpr unsigned long kGroup = 17162;  // CHECKBOX "Group"
inline constexpr unsigned long kScrollsText = 17154;  // CHECKBOX "Scrolls with the text"
inline constexpr unsigned long kReadOnly = 17158;  // CHECKBOX "Read only"
inline constexpr unsigned long kBorder = 17153;  // CHECKBOX "Border"
inline constexpr unsigned long kUnreadable = 17156;  // CHECKBOX "Unreadable"
inline constexpr unsigned long kMargin = 17165;  // CHECKBOX "Margin"
inline constexpr unsigned long kUpperCase = 17152;  // CHECKBOX "Upper case"
inline constexpr unsigned long kAutomaticEnter = 17166;  // CHECKBOX "Automatic enter"
inline constexpr unsigned long kFieldExit = 17167;  // CHECKBOX "Field exit"
inline constexpr unsigned long kFixedWidth = 17163;  // CHECKBOX "Fixed width"
inline constexpr unsigned long kFixedHeight = 17164;  // CHECKBOX "Fixed height"
inline constexpr unsigned long kMandatoryEntry = 17168;  // CHECKBOX "Mandatory entry"
inline constexpr unsigned long kMandatoryFill = 17169;  // CHECKBOX "Mandatory fill"
inline constexpr unsigned long kRightAdjusted = 17198;  // CHECKBOX "Right-adjusted"
inline constexpr unsigned long kKeepsValue = 17199;  // CHECKBOX "Keeps its value"
inline constexpr unsigned long kTextGroup = 17151;  // GROUPBOX "Text"
inline constexpr unsigned long kLeft = 17159;  // RADIOBUTTON "Left"
inline constexpr unsigned long kCentre = 17160;  // RADIOBUTTON "Centre"
inline constexpr unsigned long kRight = 17161;  // RADIOBUTTON "Right"
}  // namespace entryFieldStyles

// "Options" (17280).
namespace listBoxStyles {
inline constexpr unsigned long kPage = 17280;
inline constexpr unsigned long kTabStop = 17288;  // CHECKBOX "Tab stop"
inline constexpr unsigned long kGroup = 17291;  // CHECKBOX "Group"
inline constexpr unsigned long kHorizontalScrollBar = 17289;  // CHECKBOX "Horizontal scroll bar"
inline constexpr unsigned long kWholeItemsOnly = 17287;  // CHECKBOX "Whole items only"
inline constexpr unsigned long kDrawsItems = 17294;  // CHECKBOX "Draws its items"
inline constexpr unsigned long kFixedWidth = 17292;  // CHECKBOX "Fixed width"
inline constexpr unsigned long kFixedHeight = 17293;  // CHECKBOX "Fixed height"
inline constexpr unsigned long kSelectionGroup = 17281;  // GROUPBOX "Selection"
inline constexpr unsigned long kSingle = 17282;  // RADIOBUTTON "Single"
inline constexpr unsigned long kMultiple = 17283;  // RADIOBUTTON "Multiple"
inline constexpr unsigned long kExtended = 17285;  // RADIOBUTTON "Extended"
}  // namespace listBoxStyles

// "Options" (17320).
namespace menuItemStyles {
inline constexpr unsigned long kPage = 17320;
inline constexpr unsigned long kChecked = 17331;  // CHECKBOX "Checked"
inline constexpr unsigned long kUnavailable = 17325;  // CHECKBOX "Unavailable"
inline constexpr unsigned long kHelpItem = 17335;  // CHECKBOX "Help for the item"
inline constexpr unsigned long kKindGroup = 17326;  // GROUPBOX "Kind"
inline constexpr unsigned long kText = 17334;  // RADIOBUTTON "Text"
inline constexpr unsigned long kSeparator = 17329;  // RADIOBUTTON "Separator"
inline constexpr unsigned long kPicture = 17327;  // RADIOBUTTON "Picture"
inline constexpr unsigned long kDrawnProgram = 17328;  // RADIOBUTTON "Drawn by the program"
inline constexpr unsigned long kShortcutKeyLabel = 17345;  // STATIC "Shortcut key:"
inline constexpr unsigned long kShortcutKeyList = 17346;  // LISTBOX ""
}  // namespace menuItemStyles

// "Options" (17362).
namespace messageSubfileStyles {
inline constexpr unsigned long kPage = 17362;
inline constexpr unsigned long kFixedWidth = 17360;  // CHECKBOX "Fixed width"
inline constexpr unsigned long kFixedHeight = 17361;  // CHECKBOX "Fixed height"
}  // namespace messageSubfileStyles

// "Options" (17390).
namespace outlineBoxStyles {
inline constexpr unsigned long kPage = 17390;
inline constexpr unsigned long kInnerOutline = 17392;  // CHECKBOX "Inner outline"
inline constexpr unsigned long kThick = 17393;  // CHECKBOX "Thick"
inline constexpr unsigned long kShadow = 17394;  // CHECKBOX "Shadow"
inline constexpr unsigned long kRounded = 17395;  // CHECKBOX "Rounded"
}  // namespace outlineBoxStyles

// "Options" (17450).
namespace subfileFieldStyles {
inline constexpr unsigned long kPage = 17450;
inline constexpr unsigned long kShowsHeading = 17452;  // CHECKBOX "Shows its heading"
inline constexpr unsigned long kWrapsHeading = 17453;  // CHECKBOX "Wraps its heading"
inline constexpr unsigned long kFieldExit = 17464;  // CHECKBOX "Field exit"
inline constexpr unsigned long kAutomaticEnter = 17465;  // CHECKBOX "Automatic enter"
inline constexpr unsigned long kHeadingGroup = 17454;  // GROUPBOX "Heading"
inline constexpr unsigned long kLeft = 17455;  // RADIOBUTTON "Left"
inline constexpr unsigned long kCentre = 17457;  // RADIOBUTTON "Centre"
inline constexpr unsigned long kRight = 17456;  // RADIOBUTTON "Right"
inline constexpr unsigned long kDataGroup = 17458;  // GROUPBOX "Data"
inline constexpr unsigned long kLeft2 = 17459;  // RADIOBUTTON "Left"
inline constexpr unsigned long kCentre2 = 17461;  // RADIOBUTTON "Centre"
inline constexpr unsigned long kRight2 = 17460;  // RADIOBUTTON "Right"
inline constexpr unsigned long kColumnWidthLabel = 17462;  // STATIC "Column width:"
inline constexpr unsigned long kColumnWidthSpin = 17463;  // SPINBUTTON ""
}  // namespace subfileFieldStyles

// "Options" (17570).
namespace subfileStyles {
inline constexpr unsigned long kPage = 17570;
inline constexpr unsigned long kSelectionGroup = 17571;  // GROUPBOX "Selection"
inline constexpr unsigned long kSingle = 17572;  // RADIOBUTTON "Single"
inline constexpr unsigned long kMultiple = 17573;  // RADIOBUTTON "Multiple"
inline constexpr unsigned long kExtended = 17574;  // RADIOBUTTON "Extended"
inline constexpr unsigned long kColumnHeadings = 17576;  // CHECKBOX "Column headings"
inline constexpr unsigned long kHeadingSeparators = 17577;  // CHECKBOX "Heading separators"
inline constexpr unsigned long kSpaceBeforeColumn = 17578;  // CHECKBOX "Space before a column"
inline constexpr unsigned long kColumnSeparators = 17579;  // CHECKBOX "Column separators"
inline constexpr unsigned long kRowSeparators = 17567;  // CHECKBOX "Row separators"
inline constexpr unsigned long kSampleData = 17563;  // CHECKBOX "Sample data"
inline constexpr unsigned long kDesignerFlag = 17564;  // CHECKBOX "Designer flag"
inline constexpr unsigned long kTabStop = 17613;  // CHECKBOX "Tab stop"
}  // namespace subfileStyles

// "View" (17565).
namespace subfileButtons {
inline constexpr unsigned long kPage = 17565;
inline constexpr unsigned long kShowButtons = 17561;  // CHECKBOX "Show the buttons"
inline constexpr unsigned long kButtonsTakeClicks = 17562;  // CHECKBOX "Buttons take clicks"
inline constexpr unsigned long kFirstRecord = 17568;  // CHECKBOX "First record"
inline constexpr unsigned long kEntryField = 17582;  // ENTRYFIELD ""
inline constexpr unsigned long kPageUp = 17583;  // CHECKBOX "Page up"
inline constexpr unsigned long kEntryField2 = 17584;  // ENTRYFIELD ""
inline constexpr unsigned long kPreviousRecord = 17585;  // CHECKBOX "Previous record"
inline constexpr unsigned long kEntryField3 = 17586;  // ENTRYFIELD ""
inline constexpr unsigned long kNextRecord = 17587;  // CHECKBOX "Next record"
inline constexpr unsigned long kEntryField4 = 17588;  // ENTRYFIELD ""
inline constexpr unsigned long kPageDown = 17589;  // CHECKBOX "Page down"
inline constexpr unsigned long kEntryField5 = 17610;  // ENTRYFIELD ""
inline constexpr unsigned long kLastRecord = 17611;  // CHECKBOX "Last record"
inline constexpr unsigned long kEntryField6 = 17612;  // ENTRYFIELD ""
}  // namespace subfileButtons

// "Options" (17520).
namespace spinButtonStyles {
inline constexpr unsigned long kPage = 17520;
inline constexpr unsigned long kTabStop = 17528;  // CHECKBOX "Tab stop"
inline constexpr unsigned long kGroup = 17534;  // CHECKBOX "Group"
inline constexpr unsigned long kReadOnly = 17522;  // CHECKBOX "Read only"
inline constexpr unsigned long kBorder = 17529;  // CHECKBOX "Border"
inline constexpr unsigned long kWrapsAround = 17523;  // CHECKBOX "Wraps around"
inline constexpr unsigned long kTextGroup = 17521;  // GROUPBOX "Text"
inline constexpr unsigned long kLeft = 17530;  // RADIOBUTTON "Left"
inline constexpr unsigned long kCentre = 17532;  // RADIOBUTTON "Centre"
inline constexpr unsigned long kRight = 17531;  // RADIOBUTTON "Right"
inline constexpr unsigned long kValuesGroup = 17535;  // GROUPBOX "Values"
inline constexpr unsigned long kNumbers = 17533;  // RADIOBUTTON "Numbers"
inline constexpr unsigned long kTexts = 17537;  // RADIOBUTTON "Texts"
inline constexpr unsigned long kTextsDatabase = 17536;  // RADIOBUTTON "Texts of the database"
inline constexpr unsigned long kLinkedGroup = 17525;  // GROUPBOX "Linked"
inline constexpr unsigned long kLeads = 17527;  // RADIOBUTTON "Leads"
inline constexpr unsigned long kFollows = 17526;  // RADIOBUTTON "Follows"
}  // namespace spinButtonStyles

// "Options" (17904).
namespace statusBarStyles {
inline constexpr unsigned long kPage = 17904;
inline constexpr unsigned long kShowsGroup = 17945;  // GROUPBOX "Shows"
inline constexpr unsigned long kPanes = 17946;  // RADIOBUTTON "Panes"
inline constexpr unsigned long kOneText = 17947;  // RADIOBUTTON "One text"
inline constexpr unsigned long kPaneLabel = 17870;  // STATIC "Pane:"
inline constexpr unsigned long kPaneSpin = 17871;  // SPINBUTTON ""
inline constexpr unsigned long kSizePercentLabel = 17872;  // STATIC "Size (percent):"
inline constexpr unsigned long kSizePercentSpin = 17873;  // SPINBUTTON ""
inline constexpr unsigned long kTextGroup = 17880;  // GROUPBOX "Text"
inline constexpr unsigned long kLeft = 17876;  // RADIOBUTTON "Left"
inline constexpr unsigned long kCentre = 17875;  // RADIOBUTTON "Centre"
inline constexpr unsigned long kRight = 17874;  // RADIOBUTTON "Right"
inline constexpr unsigned long kBorderGroup = 17881;  // GROUPBOX "Border"
inline constexpr unsigned long kNone = 17877;  // RADIOBUTTON "None"
inline constexpr unsigned long kSunken = 17878;  // RADIOBUTTON "Sunken"
inline constexpr unsigned long kRaised = 17879;  // RADIOBUTTON "Raised"
}  // namespace statusBarStyles

// "Options" (17950).
namespace graphStyles {
inline constexpr unsigned long kPage = 17950;
inline constexpr unsigned long kBorder = 17966;  // CHECKBOX "Border"
inline constexpr unsigned long kDataProgram = 17965;  // CHECKBOX "Data from the program"
inline constexpr unsigned long kTitleGroup = 17951;  // GROUPBOX "Title"
inline constexpr unsigned long kNone = 17952;  // RADIOBUTTON "None"
inline constexpr unsigned long kAbove = 17953;  // RADIOBUTTON "Above"
inline constexpr unsigned long kBelow = 17954;  // RADIOBUTTON "Below"
inline constexpr unsigned long kLegendGroup = 17960;  // GROUPBOX "Legend"
inline constexpr unsigned long kNone2 = 17956;  // RADIOBUTTON "None"
inline constexpr unsigned long kDataPoint = 17957;  // RADIOBUTTON "By data point"
inline constexpr unsigned long kKindGroup = 17955;  // GROUPBOX "Kind"
inline constexpr unsigned long kGroupLegendOnly = 17958;  // RADIOBUTTON "Group legend only"
inline constexpr unsigned long kPointLegendOnly = 17959;  // RADIOBUTTON "Point legend only"
inline constexpr unsigned long kLines = 17961;  // RADIOBUTTON "Lines"
inline constexpr unsigned long kBars = 17962;  // RADIOBUTTON "Bars"
inline constexpr unsigned long kLinesBars = 17963;  // RADIOBUTTON "Lines and bars"
inline constexpr unsigned long kPie = 17964;  // RADIOBUTTON "Pie"
}  // namespace graphStyles

// "Days" (17970).
namespace calendarDays {
inline constexpr unsigned long kPage = 17970;
inline constexpr unsigned long kDayNumberGroup = 17980;  // GROUPBOX "Day number"
inline constexpr unsigned long kTopLeft = 17984;  // RADIOBUTTON "Top left"
inline constexpr unsigned long kTopRight = 17985;  // RADIOBUTTON "Top right"
inline constexpr unsigned long kBottomLeft = 17986;  // RADIOBUTTON "Bottom left"
inline constexpr unsigned long kBottomRight = 17987;  // RADIOBUTTON "Bottom right"
inline constexpr unsigned long kMonthGroup = 17971;  // GROUPBOX "Month"
inline constexpr unsigned long kMonthName = 17972;  // RADIOBUTTON "Name"
inline constexpr unsigned long kMonthShort = 17973;  // RADIOBUTTON "Short name"
inline constexpr unsigned long kMonthNumber = 17974;  // RADIOBUTTON "Number"
inline constexpr unsigned long kMonthTwoDigits = 17975;  // RADIOBUTTON "Two digits"
inline constexpr unsigned long kYearGroup = 17976;  // GROUPBOX "Year"
inline constexpr unsigned long kYearFull = 17977;  // RADIOBUTTON "Four digits"
inline constexpr unsigned long kYearShort = 17978;  // RADIOBUTTON "Short"
inline constexpr unsigned long kYearTwoDigits = 17979;  // RADIOBUTTON "Two digits"
inline constexpr unsigned long kDayNamesGroup = 17988;  // GROUPBOX "Day names"
inline constexpr unsigned long kDayNamesWhole = 17989;  // RADIOBUTTON "Whole"
inline constexpr unsigned long kDayNamesShort = 17993;  // RADIOBUTTON "Short"
inline constexpr unsigned long kDayNamesTwoLetters = 17998;  // RADIOBUTTON "Two letters"
inline constexpr unsigned long kDayNamesOneLetter = 17999;  // RADIOBUTTON "One letter"
}  // namespace calendarDays

// "Options" (17982).
namespace calendarStyles {
inline constexpr unsigned long kPage = 17982;
inline constexpr unsigned long kBorder = 17990;  // CHECKBOX "Border"
inline constexpr unsigned long kDayNumberBoxes = 17991;  // CHECKBOX "Day number boxes"
inline constexpr unsigned long kMonthArrows = 17995;  // CHECKBOX "Month and year arrows"
inline constexpr unsigned long kActiveTexts = 17996;  // CHECKBOX "Texts of active dates"
inline constexpr unsigned long kActiveBoxes = 17997;  // CHECKBOX "Boxes of active dates"
inline constexpr unsigned long kVerticalLines = 17968;  // CHECKBOX "Vertical lines"
inline constexpr unsigned long kHorizontalLines = 17969;  // CHECKBOX "Horizontal lines"
inline constexpr unsigned long kDataProgram = 17994;  // CHECKBOX "Data from the program"
inline constexpr unsigned long kComboBoxes = 17937;  // CHECKBOX "Month and year boxes"
inline constexpr unsigned long kSquaresGroup = 17926;  // GROUPBOX "Day squares"
inline constexpr unsigned long kFlat = 17927;  // RADIOBUTTON "Flat"
inline constexpr unsigned long kRaised = 17928;  // RADIOBUTTON "Raised"
inline constexpr unsigned long kSunken = 17929;  // RADIOBUTTON "Sunken"
inline constexpr unsigned long kFirstDayWeekLabel = 17938;  // STATIC "First day of the week:"
inline constexpr unsigned long kFirstDayWeekList = 17939;  // LISTBOX ""
}  // namespace calendarStyles

// "Options" (17770).
namespace notebookStyles {
inline constexpr unsigned long kPage = 17770;
inline constexpr unsigned long kTabStop = 17780;  // CHECKBOX "Tab stop"
inline constexpr unsigned long kGroup = 17781;  // CHECKBOX "Group"
inline constexpr unsigned long kAllTabsShown = 17769;  // CHECKBOX "All tabs shown"
}  // namespace notebookStyles

// "Options" (17140).
namespace ddeClient {
inline constexpr unsigned long kPage = 17140;
inline constexpr unsigned long kApplicationLabel = 17142;  // STATIC "Application:"
inline constexpr unsigned long kApplicationField = 17141;  // ENTRYFIELD ""
inline constexpr unsigned long kTopicLabel = 17143;  // STATIC "Topic:"
inline constexpr unsigned long kTopicField = 17144;  // ENTRYFIELD ""
inline constexpr unsigned long kItemsLabel = 17146;  // STATIC "Items:"
inline constexpr unsigned long kItemsList = 17145;  // LISTBOX ""
inline constexpr unsigned long kAddButton = 17147;  // PUSHBUTTON "Add..."
inline constexpr unsigned long kChangeButton = 17148;  // PUSHBUTTON "Change..."
inline constexpr unsigned long kRemoveButton = 17149;  // PUSHBUTTON "Remove"
}  // namespace ddeClient

// "Options" (17010).
namespace audio {
inline constexpr unsigned long kPage = 17010;
inline constexpr unsigned long kSoundFileLabel = 17011;  // STATIC "Sound file:"
inline constexpr unsigned long kSoundFileField = 17012;  // ENTRYFIELD ""
inline constexpr unsigned long kBrowseButton = 17013;  // PUSHBUTTON "Browse..."
}  // namespace audio

// "Bitmap" (17014).
namespace canvas {
inline constexpr unsigned long kPage = 17014;
inline constexpr unsigned long kBitmapFileLabel = 17017;  // STATIC "Bitmap file:"
inline constexpr unsigned long kBitmapFileField = 17016;  // ENTRYFIELD ""
inline constexpr unsigned long kBrowseButton = 17018;  // PUSHBUTTON "Browse..."
inline constexpr unsigned long kTileBitmap = 17015;  // CHECKBOX "Tile the bitmap"
inline constexpr unsigned long kScaleBitmap = 17064;  // CHECKBOX "Scale the bitmap"
}  // namespace canvas

// "Options" (17240).
namespace graphicButton {
inline constexpr unsigned long kPage = 17240;
inline constexpr unsigned long kBitmapFileLabel = 17246;  // STATIC "Bitmap file:"
inline constexpr unsigned long kBitmapFileField = 17247;  // ENTRYFIELD ""
inline constexpr unsigned long kBrowseButton = 17252;  // PUSHBUTTON "Browse..."
inline constexpr unsigned long kTabStop = 17242;  // CHECKBOX "Tab stop"
inline constexpr unsigned long kGroup = 17249;  // CHECKBOX "Group"
inline constexpr unsigned long kVisible = 17241;  // CHECKBOX "Visible"
inline constexpr unsigned long kEnabled = 17243;  // CHECKBOX "Enabled"
inline constexpr unsigned long kBorder = 17248;  // CHECKBOX "Border"
inline constexpr unsigned long kShortcutKeyLabel = 17250;  // STATIC "Shortcut key:"
inline constexpr unsigned long kShortcutKeyList = 17251;  // LISTBOX ""
}  // namespace graphicButton

// "Options" (17270).
namespace image {
inline constexpr unsigned long kPage = 17270;
inline constexpr unsigned long kBitmapFileLabel = 17271;  // STATIC "Bitmap file:"
inline constexpr unsigned long kBitmapFileField = 17272;  // ENTRYFIELD ""
inline constexpr unsigned long kBrowseButton = 17276;  // PUSHBUTTON "Browse..."
inline constexpr unsigned long kKeepProportions = 17279;  // CHECKBOX "Keep the proportions"
inline constexpr unsigned long kStretchFit = 17273;  // CHECKBOX "Stretch to fit"
inline constexpr unsigned long kCentred = 17274;  // CHECKBOX "Centred"
inline constexpr unsigned long kBorder = 17278;  // CHECKBOX "Border"
}  // namespace image

// "Options" (17336).
namespace animation {
inline constexpr unsigned long kPage = 17336;
inline constexpr unsigned long kAnimationFileLabel = 17312;  // STATIC "Animation file:"
inline constexpr unsigned long kAnimationFileField = 17313;  // ENTRYFIELD ""
inline constexpr unsigned long kBrowseButton = 17315;  // PUSHBUTTON "Browse..."
inline constexpr unsigned long kCentred = 17318;  // CHECKBOX "Centred"
inline constexpr unsigned long kTransparent = 17319;  // CHECKBOX "Transparent"
inline constexpr unsigned long kPlayAutomatically = 17317;  // CHECKBOX "Play automatically"
inline constexpr unsigned long kPlayOnce = 17337;  // CHECKBOX "Play once"
}  // namespace animation

// "Options" (17300).
namespace mediaPanel {
inline constexpr unsigned long kPage = 17300;
inline constexpr unsigned long kPlay = 17301;  // CHECKBOX "Play"
inline constexpr unsigned long kStop = 17302;  // CHECKBOX "Stop"
inline constexpr unsigned long kPause = 17303;  // CHECKBOX "Pause"
inline constexpr unsigned long kRecord = 17304;  // CHECKBOX "Record"
inline constexpr unsigned long kNextTrack = 17305;  // CHECKBOX "Next track"
inline constexpr unsigned long kPreviousTrack = 17306;  // CHECKBOX "Previous track"
inline constexpr unsigned long kPreviousIndex = 17307;  // CHECKBOX "Previous index"
inline constexpr unsigned long kNextIndex = 17308;  // CHECKBOX "Next index"
inline constexpr unsigned long kVolumeControl = 17309;  // CHECKBOX "Volume control"
inline constexpr unsigned long kPositionIndicator = 17310;  // CHECKBOX "Position indicator"
}  // namespace mediaPanel

// "Options" (17645).
namespace progressBar {
inline constexpr unsigned long kPage = 17645;
inline constexpr unsigned long kRangeLabel = 17646;  // STATIC "Range:"
inline constexpr unsigned long kRangeField = 17647;  // ENTRYFIELD ""
inline constexpr unsigned long kStepSizeLabel = 17648;  // STATIC "Step size:"
inline constexpr unsigned long kStepSizeField = 17649;  // ENTRYFIELD ""
}  // namespace progressBar

// "Options" (17620).
namespace scrollBar {
inline constexpr unsigned long kPage = 17620;
inline constexpr unsigned long kRangeLabel = 17621;  // STATIC "Range:"
inline constexpr unsigned long kRangeField = 17622;  // ENTRYFIELD ""
inline constexpr unsigned long kVisibleItemsLabel = 17623;  // STATIC "Visible items:"
inline constexpr unsigned long kVisibleItemsField = 17624;  // ENTRYFIELD ""
inline constexpr unsigned long kTabStop = 17627;  // CHECKBOX "Tab stop"
inline constexpr unsigned long kGroup = 17626;  // CHECKBOX "Group"
}  // namespace scrollBar

// "Options" (17640).
namespace timer {
inline constexpr unsigned long kPage = 17640;
inline constexpr unsigned long kIntervalLabel = 17643;  // STATIC "Interval:"
inline constexpr unsigned long kIntervalField = 17641;  // ENTRYFIELD ""
inline constexpr unsigned long kMultiplierLabel = 17644;  // STATIC "Multiplier:"
inline constexpr unsigned long kMultiplierField = 17642;  // ENTRYFIELD ""
}  // namespace timer

// "Options" (17370).
namespace multiLineEdit {
inline constexpr unsigned long kPage = 17370;
inline constexpr unsigned long kTabStop = 17373;  // CHECKBOX "Tab stop"
inline constexpr unsigned long kGroup = 17378;  // CHECKBOX "Group"
inline constexpr unsigned long kReadOnly = 17372;  // CHECKBOX "Read only"
inline constexpr unsigned long kWordWrap = 17376;  // CHECKBOX "Word wrap"
inline constexpr unsigned long kHorizontalScrollBar = 17371;  // CHECKBOX "Horizontal scroll bar"
inline constexpr unsigned long kBorder = 17375;  // CHECKBOX "Border"
inline constexpr unsigned long kIgnoreTabs = 17374;  // CHECKBOX "Ignore tabs"
inline constexpr unsigned long kKeepsText = 17387;  // CHECKBOX "Keeps its text"
inline constexpr unsigned long kFixedWidth = 17379;  // CHECKBOX "Fixed width"
inline constexpr unsigned long kFixedHeight = 17380;  // CHECKBOX "Fixed height"
inline constexpr unsigned long kVerticalScrollBarGroup = 17386;  // GROUPBOX "Vertical scroll bar"
inline constexpr unsigned long kNone = 17385;  // RADIOBUTTON "None"
inline constexpr unsigned long kScrollBar = 17377;  // RADIOBUTTON "Scroll bar"
inline constexpr unsigned long kFollowingText = 17384;  // RADIOBUTTON "Following the text"
inline constexpr unsigned long kMaximumSizeBytesLabel = 17382;  // STATIC "Maximum size (bytes):"
inline constexpr unsigned long kMaximumSizeBytesField = 17383;  // ENTRYFIELD ""
}  // namespace multiLineEdit

// "Graph" (17941).
namespace graphAxes {
inline constexpr unsigned long kPage = 17941;
inline constexpr unsigned long kXAxisLabelLabel = 17942;  // STATIC "X axis label:"
inline constexpr unsigned long kXAxisLabelField = 17943;  // ENTRYFIELD ""
inline constexpr unsigned long kYAxisLabelLabel = 17944;  // STATIC "Y axis label:"
inline constexpr unsigned long kYAxisLabelField = 17945;  // ENTRYFIELD ""
}  // namespace graphAxes

// "Fields" (17550).
namespace subfileFields {
inline constexpr unsigned long kPage = 17550;
inline constexpr unsigned long kFieldsLabel = 17556;  // STATIC "Fields:"
inline constexpr unsigned long kFieldsList = 17551;  // LISTBOX ""
inline constexpr unsigned long kAddBeforeButton = 17553;  // PUSHBUTTON "Add before"
inline constexpr unsigned long kAddAfterButton = 17552;  // PUSHBUTTON "Add after"
inline constexpr unsigned long kSettingsButton = 17554;  // PUSHBUTTON "Settings..."
inline constexpr unsigned long kDeleteButton = 17555;  // PUSHBUTTON "Delete"
inline constexpr unsigned long kMoveUpButton = 17557;  // PUSHBUTTON "Move up"
inline constexpr unsigned long kMoveDownButton = 17558;  // PUSHBUTTON "Move down"
}  // namespace subfileFields

// "Pages" (17790).
namespace notebookPages {
inline constexpr unsigned long kPage = 17790;
inline constexpr unsigned long kPagesLabel = 17798;  // STATIC "Pages:"
inline constexpr unsigned long kPagesList = 17791;  // LISTBOX ""
inline constexpr unsigned long kInsertBeforeButton = 17792;  // PUSHBUTTON "Insert before"
inline constexpr unsigned long kInsertAfterButton = 17793;  // PUSHBUTTON "Insert after"
inline constexpr unsigned long kOpenButton = 17794;  // PUSHBUTTON "Open..."
inline constexpr unsigned long kDeleteButton = 17795;  // PUSHBUTTON "Delete"
inline constexpr unsigned long kMoveUpButton = 17796;  // PUSHBUTTON "Move up"
inline constexpr unsigned long kMoveDownButton = 17797;  // PUSHBUTTON "Move down"
inline constexpr unsigned long kBringFrontButton = 17799;  // PUSHBUTTON "Bring to front"
inline constexpr unsigned long kNewPagesLabel = 17850;  // STATIC "New pages:"
inline constexpr unsigned long kPlainPage = 17851;  // RADIOBUTTON "Plain page"
inline constexpr unsigned long kPageCanvas = 17852;  // RADIOBUTTON "Page with canvas"
}  // namespace notebookPages

// "Options" (17480).
namespace sliderStyles {
inline constexpr unsigned long kPage = 17480;
inline constexpr unsigned long kHorizontal = 17482;  // RADIOBUTTON "Horizontal"
inline constexpr unsigned long kVertical = 17483;  // RADIOBUTTON "Vertical"
inline constexpr unsigned long kTabStop = 17491;  // CHECKBOX "Tab stop"
inline constexpr unsigned long kGroup = 17495;  // CHECKBOX "Group"
inline constexpr unsigned long kSnapIncrement = 17488;  // CHECKBOX "Snap to an increment"
inline constexpr unsigned long kReadOnly = 17489;  // CHECKBOX "Read only"
inline constexpr unsigned long kHomeOtherEnd = 17485;  // CHECKBOX "Home at the other end"
inline constexpr unsigned long kRibbonStrip = 17486;  // CHECKBOX "Ribbon strip"
inline constexpr unsigned long kButtonsStart = 17492;  // CHECKBOX "Buttons at the start"
inline constexpr unsigned long kButtonsEnd = 17494;  // CHECKBOX "Buttons at the end"
inline constexpr unsigned long kArmCentredScale = 17493;  // CHECKBOX "Arm centred on the scale"
inline constexpr unsigned long kDrawnApplication = 17497;  // CHECKBOX "Drawn by the application"
}  // namespace sliderStyles

// "Scale" (17500).
namespace sliderScale {
inline constexpr unsigned long kPage = 17500;
inline constexpr unsigned long kNoScale = 17513;  // RADIOBUTTON "No scale"
inline constexpr unsigned long kScaleFirstSide = 17502;  // RADIOBUTTON "Scale on the first side"
inline constexpr unsigned long kScaleSecondSide = 17504;  // RADIOBUTTON "Scale on the second side"
inline constexpr unsigned long kScaleBothSides = 17503;  // RADIOBUTTON "Scale on both sides"
inline constexpr unsigned long kTickMarks = 17506;  // CHECKBOX "Tick marks"
inline constexpr unsigned long kIncrementNumbers = 17507;  // CHECKBOX "Increment numbers"
inline constexpr unsigned long kNumberIncrementsLabel = 17508;  // STATIC "Number of increments:"
inline constexpr unsigned long kNumberIncrementsField = 17509;  // ENTRYFIELD ""
inline constexpr unsigned long kIncrementSpacingLabel = 17510;  // STATIC "Increment spacing:"
inline constexpr unsigned long kIncrementSpacingField = 17511;  // ENTRYFIELD ""
inline constexpr unsigned long kMaximumLabel = 17514;  // STATIC "Maximum:"
inline constexpr unsigned long kMaximumField = 17515;  // ENTRYFIELD ""
inline constexpr unsigned long kMinimumLabel = 17516;  // STATIC "Minimum:"
inline constexpr unsigned long kMinimumField = 17517;  // ENTRYFIELD ""
}  // namespace sliderScale

// "Tick Texts" (17800).
namespace sliderTickTexts {
inline constexpr unsigned long kPage = 17800;
inline constexpr unsigned long kTickTextsLabel = 17801;  // STATIC "Tick texts:"
inline constexpr unsigned long kTickTextsList = 17802;  // LISTBOX ""
inline constexpr unsigned long kAddButton = 17803;  // PUSHBUTTON "Add..."
inline constexpr unsigned long kChangeButton = 17804;  // PUSHBUTTON "Change..."
inline constexpr unsigned long kDeleteButton = 17805;  // PUSHBUTTON "Delete"
}  // namespace sliderTickTexts

// "Tick Text" (17820).
namespace tickTextDialog {
inline constexpr unsigned long kPage = 17820;
inline constexpr unsigned long kTickNumberLabel = 17822;  // STATIC "Tick number:"
inline constexpr unsigned long kTickNumberField = 17821;  // ENTRYFIELD ""
inline constexpr unsigned long kTextLabel = 17824;  // STATIC "Text:"
inline constexpr unsigned long kTextField = 17823;  // ENTRYFIELD ""
inline constexpr unsigned long kHelpButton = 17825;  // PUSHBUTTON "Help"
}  // namespace tickTextDialog

// "Attributes" (20100).
namespace vendorAttributes {
inline constexpr unsigned long kPage = 20100;
inline constexpr unsigned long kControlValue = 20103;  // STATIC ""
}  // namespace vendorAttributes

// "DDE Item" (17130).
namespace ddeItemDialog {
inline constexpr unsigned long kPage = 17130;
inline constexpr unsigned long kItemLabel = 17134;  // STATIC "Item:"
inline constexpr unsigned long kItemField = 17135;  // ENTRYFIELD ""
inline constexpr unsigned long kFirstNameLabel = 17136;  // STATIC "First name:"
inline constexpr unsigned long kFirstNameField = 17137;  // ENTRYFIELD ""
inline constexpr unsigned long kSecondNameLabel = 17138;  // STATIC "Second name:"
inline constexpr unsigned long kSecondNameField = 17139;  // ENTRYFIELD ""
inline constexpr unsigned long kOKButton = 17131;  // DEFPUSHBUTTON "OK"
inline constexpr unsigned long kCancelButton = 17132;  // PUSHBUTTON "Cancel"
inline constexpr unsigned long kHelpButton = 17133;  // PUSHBUTTON "Help"
}  // namespace ddeItemDialog

// "Properties" (17810).
namespace properties {
inline constexpr unsigned long kPage = 17810;
inline constexpr unsigned long kProperties = 17812;  // RADIOBUTTON "Properties"
inline constexpr unsigned long kMethods = 17813;  // RADIOBUTTON "Methods"
inline constexpr unsigned long kEvents = 17814;  // RADIOBUTTON "Events"
inline constexpr unsigned long kItemsList = 17815;  // LISTBOX ""
inline constexpr unsigned long kActivateButton = 17819;  // PUSHBUTTON "Activate"
}  // namespace properties

// "Reference" (17910).
namespace componentReference {
inline constexpr unsigned long kPage = 17910;
inline constexpr unsigned long kComponentLabel = 17918;  // STATIC "Component:"
inline constexpr unsigned long kComponentField = 17911;  // ENTRYFIELD ""
inline constexpr unsigned long kPartLabel = 17919;  // STATIC "Part:"
inline constexpr unsigned long kPartField = 17912;  // ENTRYFIELD ""
inline constexpr unsigned long kAttributeLabel = 17920;  // STATIC "Attribute:"
inline constexpr unsigned long kAttributeField = 17913;  // ENTRYFIELD ""
inline constexpr unsigned long kParentLabel = 17921;  // STATIC "Parent:"
inline constexpr unsigned long kParentField = 17914;  // ENTRYFIELD ""
}  // namespace componentReference

// "Notification" (17909).
namespace componentNotification {
inline constexpr unsigned long kPage = 17909;
inline constexpr unsigned long kWindowLabel = 17922;  // STATIC "Window:"
inline constexpr unsigned long kWindowField = 17915;  // ENTRYFIELD ""
inline constexpr unsigned long kPartLabel = 17923;  // STATIC "Part:"
inline constexpr unsigned long kPartField = 17916;  // ENTRYFIELD ""
inline constexpr unsigned long kEventLabel = 17924;  // STATIC "Event:"
inline constexpr unsigned long kEventField = 17917;  // ENTRYFIELD ""
}  // namespace componentNotification

// "Reference" (17420).
namespace databaseReference {
inline constexpr unsigned long kPage = 17420;
inline constexpr unsigned long kLibraryLabel = 17425;  // STATIC "Library:"
inline constexpr unsigned long kLibraryValue = 17430;  // STATIC ""
inline constexpr unsigned long kFileLabel = 17426;  // STATIC "File:"
inline constexpr unsigned long kFileValue = 17431;  // STATIC ""
inline constexpr unsigned long kPathLabel = 17427;  // STATIC "Path:"
inline constexpr unsigned long kPathValue = 17422;  // STATIC ""
inline constexpr unsigned long kRecordLabel = 17428;  // STATIC "Record:"
inline constexpr unsigned long kRecordValue = 17432;  // STATIC ""
inline constexpr unsigned long kFieldLabel = 17429;  // STATIC "Field:"
inline constexpr unsigned long kFieldValue = 17433;  // STATIC ""
inline constexpr unsigned long kChooseButton = 17423;  // PUSHBUTTON "Choose..."
inline constexpr unsigned long kRemoveButton = 17424;  // PUSHBUTTON "Remove"
}  // namespace databaseReference

// "Options" (17830).
namespace containerOptions {
inline constexpr unsigned long kPage = 17830;
inline constexpr unsigned long kTabStop = 17836;  // CHECKBOX "Tab stop"
inline constexpr unsigned long kGroup = 17838;  // CHECKBOX "Group"
inline constexpr unsigned long kViewLabel = 17831;  // STATIC "View:"
inline constexpr unsigned long kDetails = 17832;  // RADIOBUTTON "Details"
inline constexpr unsigned long kIcons = 17833;  // RADIOBUTTON "Icons"
inline constexpr unsigned long kTree = 17834;  // RADIOBUTTON "Tree"
inline constexpr unsigned long kSelectionLabel = 17854;  // STATIC "Selection:"
inline constexpr unsigned long kSingle = 17857;  // RADIOBUTTON "Single"
inline constexpr unsigned long kMultiple = 17858;  // RADIOBUTTON "Multiple"
inline constexpr unsigned long kExtended = 17859;  // RADIOBUTTON "Extended"
inline constexpr unsigned long kColumnHeadings = 17855;  // CHECKBOX "Column headings"
inline constexpr unsigned long kTitle = 17869;  // CHECKBOX "Title"
inline constexpr unsigned long kReadOnly = 17856;  // CHECKBOX "Read only"
}  // namespace containerOptions

// "View" (17840).
namespace containerView {
inline constexpr unsigned long kPage = 17840;
inline constexpr unsigned long kSmallIcons = 17842;  // CHECKBOX "Small icons"
inline constexpr unsigned long kCheckPointer = 17843;  // CHECKBOX "Check the pointer"
inline constexpr unsigned long kClipSiblings = 17849;  // CHECKBOX "Clip the siblings"
inline constexpr unsigned long kPlaceIconsItself = 17845;  // CHECKBOX "Place icons by itself"
inline constexpr unsigned long kHorizontalSpacingLabel = 17847;  // STATIC "Horizontal spacing:"
inline constexpr unsigned long kHorizontalSpacingField = 17846;  // ENTRYFIELD ""
}  // namespace containerView

// "Columns" (17860).
namespace containerColumns {
inline constexpr unsigned long kPage = 17860;
inline constexpr unsigned long kColumnsLabel = 17868;  // STATIC "Columns:"
inline constexpr unsigned long kColumnsList = 17861;  // LISTBOX ""
inline constexpr unsigned long kAddBeforeButton = 17862;  // PUSHBUTTON "Add before..."
inline constexpr unsigned long kAddAfterButton = 17863;  // PUSHBUTTON "Add after..."
inline constexpr unsigned long kChangeButton = 17864;  // PUSHBUTTON "Change..."
inline constexpr unsigned long kDeleteButton = 17865;  // PUSHBUTTON "Delete"
inline constexpr unsigned long kMoveUpButton = 17866;  // PUSHBUTTON "Move up"
inline constexpr unsigned long kMoveDownButton = 17867;  // PUSHBUTTON "Move down"
}  // namespace containerColumns

// "Column" (17880).
namespace columnDialog {
inline constexpr unsigned long kPage = 17880;
inline constexpr unsigned long kKindLabel = 17881;  // STATIC "Kind:"
inline constexpr unsigned long kKindList = 17901;  // LISTBOX ""
inline constexpr unsigned long kWidthLabel = 17882;  // STATIC "Width:"
inline constexpr unsigned long kWidthSpin = 17902;  // SPINBUTTON ""
inline constexpr unsigned long kHeadingLabel = 17885;  // STATIC "Heading:"
inline constexpr unsigned long kHeadingField = 17883;  // ENTRYFIELD ""
inline constexpr unsigned long kIconFileLabel = 17886;  // STATIC "Icon file:"
inline constexpr unsigned long kIconFileField = 17884;  // ENTRYFIELD ""
inline constexpr unsigned long kBrowseButton = 17887;  // PUSHBUTTON "Browse..."
inline constexpr unsigned long kHeadingAlignLabel = 17888;  // STATIC "Heading align:"
inline constexpr unsigned long kHeadingAlignList = 17897;  // LISTBOX ""
inline constexpr unsigned long kItemsList = 17898;  // LISTBOX ""
inline constexpr unsigned long kDataAlignLabel = 17889;  // STATIC "Data align:"
inline constexpr unsigned long kDataAlignList = 17899;  // LISTBOX ""
inline constexpr unsigned long kItemsList2 = 17900;  // LISTBOX ""
inline constexpr unsigned long kSeparatorLine = 17890;  // CHECKBOX "Separator line"
inline constexpr unsigned long kReadOnlyData = 17903;  // CHECKBOX "Read only data"
inline constexpr unsigned long kHelpButton = 17892;  // PUSHBUTTON "Help"
}  // namespace columnDialog

// "Value" (17000).
namespace valueEntryDialog {
inline constexpr unsigned long kPage = 17000;
inline constexpr unsigned long kValueLabel = 17002;  // STATIC "Value:"
inline constexpr unsigned long kValueField = 17001;  // ENTRYFIELD ""
inline constexpr unsigned long kOKButton = 17003;  // DEFPUSHBUTTON "OK"
inline constexpr unsigned long kCancelButton = 17004;  // PUSHBUTTON "Cancel"
}  // namespace valueEntryDialog

// "Data" (17110).
namespace fieldDataType {
inline constexpr unsigned long kPage = 17110;
inline constexpr unsigned long kDataTypeLengthDecimalPositionsLabel = 17114;  // STATIC "The data type, the length and "
inline constexpr unsigned long kDataTypeLabel = 30100;  // STATIC "Data type:"
inline constexpr unsigned long kDataTypeCombo = 17121;  // COMBOBOX ""
inline constexpr unsigned long kLengthLabel = 30101;  // STATIC "Length:"
inline constexpr unsigned long kLengthSpin = 17119;  // SPINBUTTON ""
inline constexpr unsigned long kDecimalPositionsLabel = 30102;  // STATIC "Decimal positions:"
inline constexpr unsigned long kDecimalPositionsSpin = 17120;  // SPINBUTTON ""
inline constexpr unsigned long kDatabaseFieldGroup = 30103;  // GROUPBOX "Database field"
inline constexpr unsigned long kDataTypeLabel2 = 30104;  // STATIC "Data type:"
inline constexpr unsigned long kDataTypeValue = 17118;  // STATIC ""
inline constexpr unsigned long kLengthLabel2 = 30105;  // STATIC "Length:"
inline constexpr unsigned long kLengthValue = 17116;  // STATIC ""
inline constexpr unsigned long kDecimalPositionsLabel2 = 30106;  // STATIC "Decimal positions:"
inline constexpr unsigned long kDecimalPositionsValue = 17117;  // STATIC ""
}  // namespace fieldDataType

// "Data" (17540).
namespace textDataType {
inline constexpr unsigned long kPage = 17540;
inline constexpr unsigned long kDataTypeLengthDecimalPositionsLabel = 17114;  // STATIC "The data type, the length and "
inline constexpr unsigned long kDataTypeLabel = 30100;  // STATIC "Data type:"
inline constexpr unsigned long kDataTypeCombo = 17121;  // COMBOBOX ""
inline constexpr unsigned long kLengthLabel = 30101;  // STATIC "Length:"
inline constexpr unsigned long kLengthSpin = 17119;  // SPINBUTTON ""
inline constexpr unsigned long kDecimalPositionsLabel = 30102;  // STATIC "Decimal positions:"
inline constexpr unsigned long kDecimalPositionsSpin = 17120;  // SPINBUTTON ""
inline constexpr unsigned long kDatabaseFieldGroup = 30103;  // GROUPBOX "Database field"
inline constexpr unsigned long kDataTypeLabel2 = 30104;  // STATIC "Data type:"
inline constexpr unsigned long kDataTypeValue = 17118;  // STATIC ""
inline constexpr unsigned long kLengthLabel2 = 30105;  // STATIC "Length:"
inline constexpr unsigned long kLengthValue = 17116;  // STATIC ""
inline constexpr unsigned long kDecimalPositionsLabel2 = 30106;  // STATIC "Decimal positions:"
inline constexpr unsigned long kDecimalPositionsValue = 17117;  // STATIC ""
}  // namespace textDataType

// "Colour" (17050).
namespace colour {
inline constexpr unsigned long kPage = 17050;
inline constexpr unsigned long kColourAreaLabel = 30110;  // STATIC "Colour area:"
inline constexpr unsigned long kColourAreaList = 17053;  // LISTBOX ""
inline constexpr unsigned long kDefaultColour = 17061;  // RADIOBUTTON "Default colour"
inline constexpr unsigned long kPaletteColour = 17062;  // RADIOBUTTON "Palette colour"
inline constexpr unsigned long kOwnColour = 17063;  // RADIOBUTTON "Own colour"
inline constexpr unsigned long kPaletteLabel = 30111;  // STATIC "Palette:"
inline constexpr unsigned long kPaletteList = 17054;  // LISTBOX ""
inline constexpr unsigned long kRedLabel = 17055;  // STATIC "Red:"
inline constexpr unsigned long kRedSpin = 17058;  // SPINBUTTON ""
inline constexpr unsigned long kGreenLabel = 17056;  // STATIC "Green:"
inline constexpr unsigned long kGreenSpin = 17059;  // SPINBUTTON ""
inline constexpr unsigned long kBlueLabel = 17057;  // STATIC "Blue:"
inline constexpr unsigned long kBlueSpin = 17060;  // SPINBUTTON ""
inline constexpr unsigned long kChooseButton = 17065;  // PUSHBUTTON "Choose..."
}  // namespace colour

// "Notes" (19100).
namespace notes {
inline constexpr unsigned long kPage = 19100;
inline constexpr unsigned long kNotesAboutPartLabel = 30120;  // STATIC "Notes about this part:"
inline constexpr unsigned long kNotesAboutPartEdit = 19102;  // MLE ""
}  // namespace notes

// "Format" (17170).
namespace numberFormat {
inline constexpr unsigned long kPage = 17170;
inline constexpr unsigned long kNoEditing = 17179;  // RADIOBUTTON "No editing"
inline constexpr unsigned long kEditCode = 17180;  // RADIOBUTTON "Edit code"
inline constexpr unsigned long kEditWord = 17181;  // RADIOBUTTON "Edit word"
inline constexpr unsigned long kEditingFieldLabel = 17183;  // STATIC "Editing of the field"
inline constexpr unsigned long kDatabaseFieldLabel = 17184;  // STATIC "Database field"
inline constexpr unsigned long kEditCodeLabel = 17182;  // STATIC "Edit code:"
inline constexpr unsigned long kEditCodeCombo = 17187;  // COMBOBOX ""
inline constexpr unsigned long kChoiceCombo = 17188;  // COMBOBOX ""
inline constexpr unsigned long kControlValue = 17186;  // STATIC ""
inline constexpr unsigned long kEntryField = 17190;  // ENTRYFIELD ""
inline constexpr unsigned long kEntryField2 = 17189;  // ENTRYFIELD ""
inline constexpr unsigned long kEntryField3 = 17191;  // ENTRYFIELD ""
inline constexpr unsigned long kCurrencySymbolLabel = 17173;  // STATIC "Currency symbol:"
inline constexpr unsigned long kCurrencySymbolField = 17176;  // ENTRYFIELD ""
inline constexpr unsigned long kDecimalSymbolLabel = 17174;  // STATIC "Decimal symbol:"
inline constexpr unsigned long kDecimalSymbolField = 17177;  // ENTRYFIELD ""
inline constexpr unsigned long kThousandsSeparatorLabel = 17175;  // STATIC "Thousands separator:"
inline constexpr unsigned long kThousandsSeparatorField = 17178;  // ENTRYFIELD ""
inline constexpr unsigned long kOutputCurrencyLabel = 17196;  // STATIC "Output currency:"
inline constexpr unsigned long kOutputCurrencyField = 17197;  // ENTRYFIELD ""
inline constexpr unsigned long kSampleGroup = 17171;  // GROUPBOX "Sample"
inline constexpr unsigned long kValueLabel = 17172;  // STATIC "Value:"
inline constexpr unsigned long kValueField = 17192;  // ENTRYFIELD ""
inline constexpr unsigned long kShownLabel = 17194;  // STATIC "Shown as:"
inline constexpr unsigned long kShownField = 17193;  // ENTRYFIELD ""
}  // namespace numberFormat

// "Validation" (17650).
namespace validation {
inline constexpr unsigned long kPage = 17650;
inline constexpr unsigned long kNoCheck = 17652;  // RADIOBUTTON "No check"
inline constexpr unsigned long kComparison = 17651;  // RADIOBUTTON "Comparison"
inline constexpr unsigned long kRange = 17653;  // RADIOBUTTON "Range"
inline constexpr unsigned long kListValues = 17674;  // RADIOBUTTON "List of values"
inline constexpr unsigned long kMessageLabel = 30141;  // STATIC "Message:"
inline constexpr unsigned long kMessageField = 17669;  // ENTRYFIELD ""
inline constexpr unsigned long kFieldLabel = 17654;  // STATIC "This field"
inline constexpr unsigned long kDatabaseFieldLabel = 17655;  // STATIC "Database field"
inline constexpr unsigned long kOperatorLabel = 17658;  // STATIC "Operator:"
inline constexpr unsigned long kOperatorCombo = 17656;  // COMBOBOX ""
inline constexpr unsigned long kControlValue = 17660;  // STATIC ""
inline constexpr unsigned long kValueLabel = 17659;  // STATIC "Value:"
inline constexpr unsigned long kValueField = 17657;  // ENTRYFIELD ""
inline constexpr unsigned long kEntryField = 17661;  // ENTRYFIELD ""
inline constexpr unsigned long kMinimumLabel = 17662;  // STATIC "Minimum:"
inline constexpr unsigned long kMinimumField = 17666;  // ENTRYFIELD ""
inline constexpr unsigned long kEntryField2 = 17664;  // ENTRYFIELD ""
inline constexpr unsigned long kMaximumLabel = 17663;  // STATIC "Maximum:"
inline constexpr unsigned long kMaximumField = 17667;  // ENTRYFIELD ""
inline constexpr unsigned long kEntryField3 = 17665;  // ENTRYFIELD ""
inline constexpr unsigned long kItemsList = 17675;  // LISTBOX ""
inline constexpr unsigned long kItemsList2 = 17676;  // LISTBOX ""
inline constexpr unsigned long kArrowsUpDown = 17706;  // UPDOWN ""
inline constexpr unsigned long kAddAfterButton = 17677;  // PUSHBUTTON "Add after..."
inline constexpr unsigned long kAddBeforeButton = 17678;  // PUSHBUTTON "Add before..."
inline constexpr unsigned long kChangeButton = 17679;  // PUSHBUTTON "Change..."
inline constexpr unsigned long kRemoveButton = 17704;  // PUSHBUTTON "Remove"
}  // namespace validation

// "Font" (17200).
namespace font {
inline constexpr unsigned long kPage = 17200;
inline constexpr unsigned long kFontAreaLabel = 17205;  // STATIC "Font area:"
inline constexpr unsigned long kFontAreaCombo = 17206;  // COMBOBOX ""
inline constexpr unsigned long kDefaultFont = 17204;  // RADIOBUTTON "Default font"
inline constexpr unsigned long kOwnFont = 17203;  // RADIOBUTTON "Own font"
inline constexpr unsigned long kEntryField = 17202;  // ENTRYFIELD ""
inline constexpr unsigned long kFontButton = 17201;  // PUSHBUTTON "Font..."
}  // namespace font

// "Separator" (17930).
namespace separator {
inline constexpr unsigned long kPage = 17930;
inline constexpr unsigned long kValuesHaveKey = 17933;  // CHECKBOX "Values have a key"
inline constexpr unsigned long kKeySeparatorLabel = 30150;  // STATIC "Key separator:"
inline constexpr unsigned long kKeySeparatorField = 17932;  // ENTRYFIELD ""
inline constexpr unsigned long kValuesAreDelimited = 17936;  // CHECKBOX "Values are delimited"
inline constexpr unsigned long kDelimiterLabel = 30151;  // STATIC "Delimiter:"
inline constexpr unsigned long kDelimiterField = 17935;  // ENTRYFIELD ""
}  // namespace separator

// "Data" (17070).
namespace comboBoxValues {
inline constexpr unsigned long kPage = 17070;
inline constexpr unsigned long kValuesOneLineLabel = 30160;  // STATIC "Values, one a line:"
inline constexpr unsigned long kValuesOneLineEdit = 17074;  // MLE ""
inline constexpr unsigned long kDatabaseFieldValuesLabel = 30161;  // STATIC "Database field values:"
inline constexpr unsigned long kDatabaseFieldValuesList = 17069;  // LISTBOX ""
inline constexpr unsigned long kFieldLengthOwn = 17075;  // CHECKBOX "Field length of its own"
inline constexpr unsigned long kValueSpin = 17077;  // SPINBUTTON ""
inline constexpr unsigned long kDatabaseFieldLengthLabel = 17076;  // STATIC "Database field length:"
inline constexpr unsigned long kDatabaseFieldLengthValue = 17078;  // STATIC ""
}  // namespace comboBoxValues

}  // namespace nbid

// The texts of the string tables.
namespace nbtext {
inline constexpr unsigned long kUndo = 10;  // "Undo"
inline constexpr unsigned long kHelp = 11;  // "Help"
inline constexpr unsigned long kOK = 15;  // "OK"
inline constexpr unsigned long kCancel = 16;  // "Cancel"
inline constexpr unsigned long kApply = 18;  // "Apply"
inline constexpr unsigned long kSubmenuSettings = 18009;  // "Submenu Settings"
inline constexpr unsigned long kCheckBoxSettings = 18010;  // "Check Box Settings"
inline constexpr unsigned long kCombinationBoxSettings = 18011;  // "Combination Box Settings"
inline constexpr unsigned long kPushButtonSettings = 18012;  // "Push Button Settings"
inline constexpr unsigned long kFrameWindowSettings = 18013;  // "Frame Window Settings"
inline constexpr unsigned long kCanvasSettings = 18014;  // "Canvas Settings"
inline constexpr unsigned long kEntryFieldSettings = 18015;  // "Entry Field Settings"
inline constexpr unsigned long kGroupBoxSettings = 18016;  // "Group Box Settings"
inline constexpr unsigned long kListBoxSettings = 18017;  // "List Box Settings"
inline constexpr unsigned long kMultilineEditSettings = 18018;  // "Multiline Edit Settings"
inline constexpr unsigned long kMenuItemSettings = 18019;  // "Menu Item Settings"
inline constexpr unsigned long kOutlineBoxSettings = 18020;  // "Outline Box Settings"
inline constexpr unsigned long kRadioButtonSettings = 18021;  // "Radio Button Settings"
inline constexpr unsigned long kSliderSettings = 18022;  // "Slider Settings"
inline constexpr unsigned long kSpinButtonSettings = 18023;  // "Spin Button Settings"
inline constexpr unsigned long kStaticTextSettings = 18024;  // "Static Text Settings"
inline constexpr unsigned long kTimerSettings = 18025;  // "Timer Settings"
inline constexpr unsigned long kGraphicPushButtonSettings = 18027;  // "Graphic Push Button Settings"
inline constexpr unsigned long kMenuBarSettings = 18028;  // "Menu Bar Settings"
inline constexpr unsigned long kDDEClientSettings = 18029;  // "DDE Client Settings"
inline constexpr unsigned long kImageSettings = 18030;  // "Image Settings"
inline constexpr unsigned long kAudioSettings = 18031;  // "Audio Settings"
inline constexpr unsigned long kSubfileSettings = 18032;  // "Subfile Settings"
inline constexpr unsigned long kMessageSubfileSettings = 18033;  // "Message Subfile Settings"
inline constexpr unsigned long kSubfileFieldSettings = 18034;  // "Subfile Field Settings"
inline constexpr unsigned long kMediaPanelSettings = 18035;  // "Media Panel Settings"
inline constexpr unsigned long kNotebookSettings = 18036;  // "Notebook Settings"
inline constexpr unsigned long kNotebookPageSettings = 18037;  // "Notebook Page Settings"
inline constexpr unsigned long kContainerSettings = 18038;  // "Container Settings"
inline constexpr unsigned long kPopUpMenuSettings = 18039;  // "Pop-up Menu Settings"
inline constexpr unsigned long kComponentReferenceSettings = 18240;  // "Component Reference Settings"
inline constexpr unsigned long kGraphSettings = 18247;  // "Graph Settings"
inline constexpr unsigned long kCalendarSettings = 18248;  // "Calendar Settings"
inline constexpr unsigned long kOdbcInterfaceSettings = 18249;  // "ODBC Interface Settings"
inline constexpr unsigned long kProgressBarSettings = 18250;  // "Progress Bar Settings"
inline constexpr unsigned long kAnimationSettings = 18251;  // "Animation Settings"
inline constexpr unsigned long kOCXSettings = 18252;  // "OCX Settings"
inline constexpr unsigned long kStatusBarSettings = 18253;  // "Status Bar Settings"
inline constexpr unsigned long kVerticalScrollBarSettings = 18254;  // "Vertical Scroll Bar Settings"
inline constexpr unsigned long kHorizontalScrollBarSettings = 18255;  // "Horizontal Scroll Bar Settings"
inline constexpr unsigned long kJavaBeanSettings = 18258;  // "Java Bean Settings"
inline constexpr unsigned long kTabScale = 18005;  // "Scale"
inline constexpr unsigned long kTabBitmap = 18006;  // "Bitmap"
inline constexpr unsigned long kTabOptions = 18040;  // "Options"
inline constexpr unsigned long kTabGeneral = 18041;  // "General"
inline constexpr unsigned long kTabValidation = 18043;  // "Validation"
inline constexpr unsigned long kTabData = 18044;  // "Data"
inline constexpr unsigned long kTabFrame = 18046;  // "Frame"
inline constexpr unsigned long kTabReference = 18047;  // "Reference"
inline constexpr unsigned long kTabFields = 18048;  // "Fields"
inline constexpr unsigned long kTabFont = 18049;  // "Font"
inline constexpr unsigned long kTabColour = 18050;  // "Colour"
inline constexpr unsigned long kTabNames = 18051;  // "Names"
inline constexpr unsigned long kTabPages = 18052;  // "Pages"
inline constexpr unsigned long kTabColumns = 18053;  // "Columns"
inline constexpr unsigned long kTabNotification = 18054;  // "Notification"
inline constexpr unsigned long kTabFormat = 18055;  // "Format"
inline constexpr unsigned long kTabView = 18056;  // "View"
inline constexpr unsigned long kTabSeparator = 18057;  // "Separator"
inline constexpr unsigned long kTabGraphic = 18058;  // "Graphic"
inline constexpr unsigned long kTabTickTexts = 18059;  // "Tick Texts"
inline constexpr unsigned long kTabDays = 18082;  // "Days"
inline constexpr unsigned long kTabNotes = 18244;  // "Notes"
inline constexpr unsigned long kTabGraph = 18245;  // "Graph"
inline constexpr unsigned long kTabProperties = 18256;  // "Properties"
inline constexpr unsigned long kTabSize = 18259;  // "Size"
inline constexpr unsigned long kSettings = 18060;  // "Settings"
inline constexpr unsigned long kRenameLinkedParts = 16213;  // "The part, or parts in it, have events linked to action su"
inline constexpr unsigned long kSettingsCouldNotStored = 18063;  // "The settings could not be stored.&"
inline constexpr unsigned long kDocumentManagerError = 30173;  // "Document manager error"
inline constexpr unsigned long kNameMust110 = 18072;  // "The name must be 1 to 10 characters A-Z, 0-9, $, #, @ or _, b"
inline constexpr unsigned long kAnotherPartAlreadyHas = 18074;  // "Another part already has this name."
inline constexpr unsigned long kSecondNameNotValid = 18075;  // "The second name is not a valid part name."
inline constexpr unsigned long kFirstNameNotValid = 18076;  // "The first name is not a valid part name."
inline constexpr unsigned long kNeitherNameValidPart = 18077;  // "Neither name is a valid part name."
inline constexpr unsigned long kApplicationNameMustOne = 18078;  // "The application name must be one word."
inline constexpr unsigned long kTopicNameMustOne = 18079;  // "The topic name must be one word."
inline constexpr unsigned long kTypeSecondNameWell = 18080;  // "Type the second name as well, or clear the first."
inline constexpr unsigned long kTypeFirstNameWell = 18081;  // "Type the first name as well, or clear the second."
inline constexpr unsigned long kKeyCtrl = 18090;  // "Ctrl+"
inline constexpr unsigned long kKeyShift = 18091;  // "Shift+"
inline constexpr unsigned long kKeyF1 = 18092;  // "F1"
inline constexpr unsigned long kKeyF2 = 18093;  // "F2"
inline constexpr unsigned long kKeyF3 = 18094;  // "F3"
inline constexpr unsigned long kKeyF4 = 18095;  // "F4"
inline constexpr unsigned long kKeyF5 = 18096;  // "F5"
inline constexpr unsigned long kKeyF6 = 18097;  // "F6"
inline constexpr unsigned long kKeyF7 = 18098;  // "F7"
inline constexpr unsigned long kKeyF8 = 18099;  // "F8"
inline constexpr unsigned long kKeyF9 = 18100;  // "F9"
inline constexpr unsigned long kKeyF10 = 18101;  // "F10"
inline constexpr unsigned long kKeyF11 = 18102;  // "F11"
inline constexpr unsigned long kKeyF12 = 18103;  // "F12"
inline constexpr unsigned long kKeyNone = 18109;  // "(none)"
inline constexpr unsigned long kTypeWholeNumberSize = 18261;  // "Type a whole number in every size and position field."
inline constexpr unsigned long kSettings2 = 15000;  // "Settings"
inline constexpr unsigned long kAllFiles = 15031;  // "All files"
inline constexpr unsigned long kIconFiles = 15032;  // "Icon files"
inline constexpr unsigned long kSoundFile = 18215;  // "Sound File"
inline constexpr unsigned long kBitmapFile = 18217;  // "Bitmap File"
inline constexpr unsigned long kAnimationFile = 18218;  // "Animation File"
inline constexpr unsigned long kWav = 19032;  // "*.wav"
inline constexpr unsigned long kIntervalMustWholeNumber = 18065;  // "The interval must be a whole number from 100 to 6"
inline constexpr unsigned long kMultiplierMustWholeNumber = 18066;  // "The multiplier must be a whole number from 1 to"
inline constexpr unsigned long kRangeMustWholeNumber = 18083;  // "The range must be a whole number from 1 to 65535."
inline constexpr unsigned long kMaximumSizeMustWhole = 18085;  // "The maximum size must be a whole number from 0 to 42"
inline constexpr unsigned long kStepSizeMustWhole = 18105;  // "The step size must be a whole number from 1 to 65535."
inline constexpr unsigned long kRangeMustWholeNumber2 = 18126;  // "The range must be a whole number from 1 to 32767."
inline constexpr unsigned long kVisibleItemsMustWhole = 18127;  // "The visible items must be a whole number from 1 to "
inline constexpr unsigned long kIncrementSpacingMustWhole = 18068;  // "The increment spacing must be a whole number fr"
inline constexpr unsigned long kNumberIncrementsMustLeast = 18069;  // "The number of increments must be at least 2 and"
inline constexpr unsigned long kMaximumMustAboveMinimum = 18070;  // "The maximum must be above the minimum, at most 65"
inline constexpr unsigned long kTickNumberMust1 = 18088;  // "The tick number must be from 1 to the number of increment"
inline constexpr unsigned long kTickTextStandsBeyond = 18089;  // "A tick text stands beyond the number of increments."
inline constexpr unsigned long kAddTickText = 18200;  // "Add a Tick Text"
inline constexpr unsigned long kChangeTickText = 18201;  // "Change the Tick Text"
inline constexpr unsigned long kTypeTickTextOne = 18210;  // "Type the tick text as one word."
inline constexpr unsigned long kItemMustOneWord = 18067;  // "The item must be one word."
inline constexpr unsigned long kItemListHoldsEntry = 18104;  // "The item list holds this entry already."
inline constexpr unsigned long kAddDDEItem = 18180;  // "Add a DDE Item"
inline constexpr unsigned long kChangeDDEItem = 18181;  // "Change the DDE Item"
inline constexpr unsigned long kFirstNameNotValid2 = 18212;  // "The first name is not a valid part name."
inline constexpr unsigned long kShowBean = 17826;  // "Show the Bean"
inline constexpr unsigned long kIconFile = 18061;  // "Icon File"
inline constexpr unsigned long kValueNotValidType = 18071;  // "The value is not valid: type a whole number within the "
inline constexpr unsigned long kContainerHas15Heading = 18107;  // "The container has 15 heading columns already."
inline constexpr unsigned long kContainerHas5Icon = 18108;  // "The container has 5 icon columns already."
inline constexpr unsigned long kAddColumnBefore = 18202;  // "Add a Column Before"
inline constexpr unsigned long kAddColumnAfter = 18203;  // "Add a Column After"
inline constexpr unsigned long kChangeColumn = 18204;  // "Change the Column"
inline constexpr unsigned long kSpacingMustWholeNumber = 18220;  // "The spacing must be a whole number from 0 to 65535"
inline constexpr unsigned long kLeft = 18225;  // "Left"
inline constexpr unsigned long kCentre = 18226;  // "Centre"
inline constexpr unsigned long kRight = 18227;  // "Right"
inline constexpr unsigned long kTop = 18228;  // "Top"
inline constexpr unsigned long kBottom = 18229;  // "Bottom"
inline constexpr unsigned long kHeading = 18230;  // "Heading"
inline constexpr unsigned long kIcon = 18231;  // "Icon"
inline constexpr unsigned long kText = 18232;  // "Text"
inline constexpr unsigned long kPicture = 18233;  // "Picture"
inline constexpr unsigned long kTypeNumeric = 18140;  // "Numeric"
inline constexpr unsigned long kTypeCharacter = 18141;  // "Character"
inline constexpr unsigned long kTypeDoubleByteOnly = 18142;  // "Double-byte only"
inline constexpr unsigned long kTypeDoubleByteSingleByte = 18143;  // "Double-byte or single-byte"
inline constexpr unsigned long kTypeMixedSingleDoubleByte = 18144;  // "Mixed single- and double-byte"
inline constexpr unsigned long kCompareValueDoesNot = 18106;  // "The compare value & does not fit the data type."
inline constexpr unsigned long kTextPartHasMore = 18209;  // "The text of the part has more digits than a numeric field"
inline constexpr unsigned long kTextBeginningMustOne = 18211;  // "A text beginning with ^ must be that one character a"
inline constexpr unsigned long kValue = 18241;  // "Value:"
inline constexpr unsigned long kTitle = 19034;  // "Title:"
inline constexpr unsigned long kLine1 = 19035;  // "Line 1:"
inline constexpr unsigned long kFieldName = 19036;  // "Field name:"
inline constexpr unsigned long kTabText = 19037;  // "Tab text:"
inline constexpr unsigned long kTitleFormat = 19039;  // "Title format:"
inline constexpr unsigned long kPaletteBlack = 18110;  // "Black"
inline constexpr unsigned long kPaletteBlue = 18111;  // "Blue"
inline constexpr unsigned long kPaletteBrown = 18112;  // "Brown"
inline constexpr unsigned long kPaletteCyan = 18113;  // "Cyan"
inline constexpr unsigned long kPaletteDarkBlue = 18114;  // "Dark blue"
inline constexpr unsigned long kPaletteDarkCyan = 18115;  // "Dark cyan"
inline constexpr unsigned long kPaletteDarkGrey = 18116;  // "Dark grey"
inline constexpr unsigned long kPaletteDarkGreen = 18117;  // "Dark green"
inline constexpr unsigned long kPaletteDarkPink = 18118;  // "Dark pink"
inline constexpr unsigned long kPaletteDarkRed = 18119;  // "Dark red"
inline constexpr unsigned long kPaletteGreen = 18120;  // "Green"
inline constexpr unsigned long kPalettePaleGrey = 18121;  // "Pale grey"
inline constexpr unsigned long kPalettePink = 18122;  // "Pink"
inline constexpr unsigned long kPaletteRed = 18123;  // "Red"
inline constexpr unsigned long kPaletteWhite = 18124;  // "White"
inline constexpr unsigned long kPaletteYellow = 18125;  // "Yellow"
inline constexpr unsigned long kEditParameterNone = 18150;  // "None"
inline constexpr unsigned long kEditParameterAsteriskFill = 18151;  // "Asterisk fill"
inline constexpr unsigned long kEditParameterFloatingCurrencySymbol = 18152;  // "Floating currency symbol"
inline constexpr unsigned long kEditCode1 = 18153;  // "1 - Thousands, zero balance shown"
inline constexpr unsigned long kEditCode2 = 18154;  // "2 - Thousands, zero balance blank"
inline constexpr unsigned long kEditCode3 = 18155;  // "3 - Zero balance shown"
inline constexpr unsigned long kEditCode4 = 18156;  // "4 - Zero balance blank"
inline constexpr unsigned long kEditCodeA = 18157;  // "A - Thousands, CR, zero shown"
inline constexpr unsigned long kEditCodeB = 18158;  // "B - Thousands, CR, zero blank"
inline constexpr unsigned long kEditCodeC = 18159;  // "C - CR, zero shown"
inline constexpr unsigned long kEditCodeD = 18160;  // "D - CR, zero blank"
inline constexpr unsigned long kEditCodeJ = 18161;  // "J - Thousands, minus, zero shown"
inline constexpr unsigned long kEditCodeK = 18162;  // "K - Thousands, minus, zero blank"
inline constexpr unsigned long kEditCodeL = 18163;  // "L - Minus, zero shown"
inline constexpr unsigned long kEditCodeM = 18164;  // "M - Minus, zero blank"
inline constexpr unsigned long kEditCodeN = 18165;  // "N - Thousands, leading minus, zero shown"
inline constexpr unsigned long kEditCodeO = 18166;  // "O - Thousands, leading minus, zero blank"
inline constexpr unsigned long kEditCodeP = 18167;  // "P - Leading minus, zero shown"
inline constexpr unsigned long kEditCodeQ = 18168;  // "Q - Leading minus, zero blank"
inline constexpr unsigned long kEditCodeY = 18169;  // "Y - Date"
inline constexpr unsigned long kEditCodeZ = 18170;  // "Z - No sign, zero blank"
inline constexpr unsigned long kCompareEQEqual = 18130;  // "EQ equal to"
inline constexpr unsigned long kCompareNENotEqual = 18131;  // "NE not equal to"
inline constexpr unsigned long kCompareLTLessThan = 18132;  // "LT less than"
inline constexpr unsigned long kCompareNLNotLessThan = 18133;  // "NL not less than"
inline constexpr unsigned long kCompareGTGreaterThan = 18134;  // "GT greater than"
inline constexpr unsigned long kCompareNGNotGreaterThan = 18135;  // "NG not greater than"
inline constexpr unsigned long kCompareLELessThanEqual = 18136;  // "LE less than or equal to"
inline constexpr unsigned long kCompareGEGreaterThanEqual = 18137;  // "GE greater than or equal to"
inline constexpr unsigned long kValueDoesNotFit = 18084;  // "The value does not fit the field (&)."
inline constexpr unsigned long kMinimumDoesNotFit = 18086;  // "The minimum does not fit the field (&) or is greater th"
inline constexpr unsigned long kMaximumDoesNotFit = 18087;  // "The maximum does not fit the field (&)."
inline constexpr unsigned long kListValuesCouldNot = 30172;  // "The list of values could not be stored; the part keeps"
inline constexpr unsigned long kAddValueBefore = 18172;  // "Add a value before"
inline constexpr unsigned long kAddValueAfter = 18173;  // "Add a value after"
inline constexpr unsigned long kChangeValue = 18174;  // "Change the value"
inline constexpr unsigned long kPartFont = 18062;  // "Part font"
inline constexpr unsigned long kTypeKeySeparatorCharacter = 18242;  // "Type the key separator character, or clear its "
inline constexpr unsigned long kTypeDelimiterCharacterClear = 18257;  // "Type the delimiter character, or clear its ch"
}  // namespace nbtext
