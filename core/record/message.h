#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Marks a text for xgettext --keyword=N_ (po/ferrolay.pot); the text
// itself is the msgid. NP_ marks the two forms of a counted message.
#define N_(text) text
#define NP_(one, many) one, many

namespace ferrolay {

// What the user is told, by name. The core says which message and with what
// values; the words are made at the edge by messageText, from the
// Portuguese template of message_texts.cpp, which is also the msgid that a
// translation catalogue looks up. One row of kMessageTexts per identifier.
enum class MessageId : std::uint16_t {
    Verbatim, // a value, a name or a number, shown as it is: never translated
    Term,     // a caption or a word of a table, marked N_(): its text is the msgid
    OneWarning,
    ManyWarnings,
    // Whole messages and the pieces (lengths, nouns) that go inside them.
    LengthMils,
    LengthMm,
    Infinite,
    Quoted,
    TypedValue,
    GridTooLarge,
    RowTooLong,
    NegativePinCount,
    SwellBeyondFile,
    BeyondFile,
    BeyondFileReduce,
    TooLargeToCompute,
    PadWidthBeyondFile,
    StoredFamilyUnknown,
    CountOutside,
    EntriesWith,
    WouldFitUpTo,
    ValueOutsideInt16,
    ResultNotReal,
    ValueNotReal,
    ExposedSideEmpty,
    ExposedSideNotPositive,
    ExposedPadOnGrid,
    ExposedPadTurned,
    ErrnoNoent,
    ErrnoNotdir,
    ErrnoAcces,
    ErrnoIsdir,
    ErrnoNospc,
    ErrnoRofs,
    ErrnoNametoolong,
    ErrnoIo,
    ErrnoPipe,
    ErrnoBadf,
    ErrnoLoop,
    ErrnoNxio,
    ErrnoTxtbsy,
    ErrnoFbig,
    ErrnoAgain,
    ErrnoInval,
    ErrnoBusy,
    ErrnoXdev,
    ErrnoMlink,
    ErrnoNodev,
    ErrnoOpnotsupp,
    ErrnoExist,
    ErrnoNotempty,
    ErrnoMfile,
    ErrnoNomem,
    ErrnoIntr,
    ErrnoStale,
    ErrnoTimedout,
    ErrnoFault,
    ErrnoSpipe,
    ErrnoOverflow,
    ErrnoNolck,
    ErrnoDeadlk,
    ErrnoNomedium,
    ErrnoNotconn,
    ErrnoNoexec,
    ErrnoNosys,
    ErrnoRange,
    ErrnoRemoteio,
    ErrnoOther,
    CannotWriteTo,
    StandardOutput,
    PartlyWritten,
    CannotCreateFile,
    CannotWriteFile,
    NoOutputFile,
    FileNotOpen,
    PathEndsInSlash,
    ForeignSymlink,
    BlockDevice,
    Socket,
    FifoWithoutReader,
    NotRegularFile,
    SystemSetting,
    SystemFolder,
    RenameNotConfirmed,
    InPlaceMaybeIncomplete,
    CurlyQuoted,
    FieldFault,
    TheMinimum,
    TheMaximum,
    TheValue,
    NotFinite,
    NotAboveZero,
    TooLargeForPart,
    MinimumAboveMaximum,
    ToleranceNegative,
    ValueTooLarge,
    ExposedPadBothSides,
    InnerSpanTooWide,
    TerminalTooLongForBody,
    TerminalTooLongForSpan,
    PullbackMissing,
    PullbackLeavesNoBody,
    InnerGapNotPositive,
    LandLengthNotPositive,
    LandWidthNotPositive,
    LandWiderThanPitch,
    BallNotInTable,
    PitchNotAboveBallLand,
    NoFilletTable,
    ValueMissing,
    NumberTooLarge,
    DecimalComma,
    NotANumber,
    NotASpan,
    ClearanceNote,
    KicadPadNotPositive,
    BeyondKicadRange,
    LengthMil,
    ExposedVanishesInTango,
    ExposedVanishesInKicad,
    NameMissing,
    NameNotUtf8,
    NameWithForbiddenCharacters,
    ValueBeyondKicad,
    KicadNameMissing,
    ControlCharacter,
    TheDatasheet,
    TheModelPath,
    LeadsThickerThanPart,
    GullWingLeadsInside,
    JLeadsInside,
    StandoffAboveBall,
    StandoffAboveHeight,
    LeadsDoNotFit,
    ReadFault,
    EndOfLine,
    Whole16Bits,
    EndedByQuote,
    PadNameUpTo,
    HeaderLine,
    ThePadName,
    TheCentreX,
    TheCentreY,
    TheSize,
    TheSizeX,
    TheSizeY,
    TheX1,
    TheY1,
    TheX2,
    TheY2,
    TheWidth,
    TheLayer,
    TheLayer8,
    TheX,
    TheY,
    TheLabel,
    ACoordinate,
    TheNumber0,
    PinOrGridName,
    EqualRoundSizes,
    QuotedPinNumber,
    CopperOrMaskLayer,
    RefdesOrType,
    CrLfAtEnd,
    RecordKind,
    NothingToPrint,
    TooLargeForPaper,
    Sentence,
    PadPair,
    AtLeast,
    PairTouches,
    PadsOverlapBy,
    OpeningsOverlapBy,
    ShortOne,
    ShortMany,
    MaskMergedOne,
    MaskMergedMany,
    ClearanceOne,
    ClearanceMany,
    MaskWebOne,
    MaskWebMany,
    BadPadSizeOne,
    BadPadSizeMany,
    NoPads,
    NumberMissing,
    NumbersMissing,
    NumberRepeated,
    NumbersRepeated,
    NumberingFaults,
    TwoItems,
    AndMore,
    EntryEmpty,
    EntryNotANumber,
    EntryTextIgnored,
    EntryRounded,
    AndInUnit,
    EntryWrittenMore,
    EntryWrittenLess,
    NegativeGridPitch,
    NegativeDimensionA,
    NegativePitch,
    OnePad,
    ManyPads,
    OneLine,
    ManyLines,
    OneLabel,
    ManyLabels,
    FirstOffBoard,
    ThePinOneMarker,
    OffBoard,
    RowsUncentred,
    NeighbourSteps,
    PitchOnWholeMils,
    ListItem,
    PasteCoverage,
    OneAperture,
    ManyApertures,
    BodyEstimated,
    BodyWiderThanRows,
    ExposedPadBeyondCourtyard,
    SilkNearCopper,
    RoundingOnly,
    CornerPadsShortened,
    CannotMakeLibraryFolder,
    LinkToNoFolder,
    FileOfThatName,
    BothToStandardOutput,
    BothToOneFile,
    FamilyFootprintPending,
    TwoTerminalPinCount,
    SotPinCount,
    TabLeadCount,
    OptionOfFamilies,
    ChipSizeCode,
    LandSizeText,
    PositiveLengthText,
    LeadPositionsText,
    PinNumberText,
    ModelLandBelowMil,
    TabLandsMeet,
    CutOutsideFrame,
    EveryLeadCut,
    RecommendedLandsIncomplete,
    TabFiguresMissing,
    ChipSizeUnknown,
    ChipMetricSizeUnknown,
    ChipSizesDisagree,
    ChipSizeHasNoFigure,
    ChipFigureMissing,
    MoldedFigureMissing,
    Count // not a message: the number of them
};

// Numbers are formatted by the core ("." whatever the language), so the
// arguments are the same in every language; words are nested messages.
struct Message {
    MessageId id = MessageId::Verbatim;
    std::string text;          // what a Verbatim message shows
    std::vector<Message> args; // %1, %2, … of the template, in order
    // A counted message (made by counted()) is one of a pair of forms that a
    // catalogue picks from by this number; its id is the Portuguese choice.
    std::optional<unsigned long> count;

    Message() = default;
    Message(std::string verbatim) : text(std::move(verbatim)) {}
    Message(const char* verbatim) : text(verbatim) {}
    Message(MessageId which, std::vector<Message> values = {}) : id(which), args(std::move(values))
    {
    }
    bool operator==(const Message&) const = default;
    // Only its words compare with a text: messageText(m) == "...".
    bool operator==(const std::string&) const = delete;
    bool operator==(const char*) const = delete;
};

// The Portuguese template of a message, as marked for extraction.
std::string_view messageTemplate(MessageId id);

// A caption or a table's word, translated at the edge.
inline Message term(std::string_view msgid)
{
    Message m(MessageId::Term);
    m.text = msgid;
    return m;
}

// `one` for a single thing, `many` otherwise (Portuguese says "0 pads"),
// keeping the count for a catalogue whose plural forms differ.
Message counted(unsigned long n, MessageId one, MessageId many, std::vector<Message> args);
// "3 pads": the count itself is %1.
Message counted(unsigned long n, MessageId one, MessageId many);

// The singular of the pair `id` belongs to, when it is a counted form.
std::optional<MessageId> singularOf(MessageId id);
std::optional<MessageId> pluralOf(MessageId id);

// Items as a list reads: "a", "a e b", "a, b e c".
Message listed(std::vector<Message> items);

// The words of a message: its template filled with the texts of its
// arguments.
std::string messageText(const Message& m);

// The same in another language: the catalogue's text for a template and
// for a counted pair (gettext and ngettext, at the edge; the core holds no
// catalogue).
struct Catalogue {
    const char* (*singular)(const char* msgid);
    const char* (*plural)(const char* one, const char* many, unsigned long n);
};
std::string messageText(const Message& m, const Catalogue& catalogue);

// `pattern` with each %1 … %9 replaced by that value, in one pass, so a
// value's own "%2" stays as typed. A placeholder without a value is left as
// it is, to be seen.
std::string fillPlaceholders(std::string_view pattern, const std::vector<std::string>& values);

} // namespace ferrolay
