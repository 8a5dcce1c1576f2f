/*
 * Feeds terminal bytes to TerminalInputDecoder and compares the events it appends: keys, typed
 * characters as code page 437 bytes, and answers to queries. Most tables go through ExpectDecodes,
 * which runs each case whole and again byte by byte, so a result may not depend on how reads split
 * the input. The decoder keeps an unfinished sequence between calls of Feed, and Awaited tells
 * what it is waiting for. Pause tells it that the wait is over, which turns a lone Esc into a key
 * and drops other unfinished input.
 */
#include "frontends/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvanor {
namespace {

using Events = std::vector<TerminalEvent>;

struct InputCase {
  const char* name;
  // A std::string rather than a C string, because one case holds a NUL byte and must keep its
  // length.
  std::string bytes;
  Events expected;
};

// Pause is not called, so input still unfinished at the end yields no event. The default character
// set reads UTF-8.
Events Decode(const std::string& bytes, const InputCharset& charset = {},
              std::vector<KeySequence> terminfoKeys = {}) {
  TerminalInputDecoder decoder(charset, std::move(terminfoKeys));
  Events events;
  decoder.Feed(bytes, events);
  return events;
}

// The same bytes one at a time, as a slow line delivers them.
Events DecodeByteByByte(const std::string& bytes,
                        const InputCharset& charset = {}) {
  TerminalInputDecoder decoder(charset);
  Events events;
  // One decoder serves all the bytes; a new one per byte would forget the sequence begun by the
  // byte before.
  for (const char byte : bytes) decoder.Feed(std::string(1, byte), events);
  return events;
}

TerminalEvent Of(KeyKind kind) { return Key::Of(kind); }
// The number is a code page 437 code, not Unicode: é is 130 here, not 0xE9.
TerminalEvent Typed(std::uint8_t byte) { return Key::Character(byte); }
// Suits ASCII text only, where the character and its code page 437 byte are the same number.
Events TypedText(std::string_view text) {
  Events events;
  for (const char c : text) events.push_back(Typed(c));
  return events;
}

// Both runs must give the same events. When only the second fails, the decoder loses state between
// calls of Feed.
void ExpectDecodes(const std::vector<InputCase>& cases,
                   const InputCharset& charset = {}) {
  for (const InputCase& c : cases) {
    EXPECT_EQ(Decode(c.bytes, charset), c.expected) << c.name;
    EXPECT_EQ(DecodeByteByByte(c.bytes, charset), c.expected)
        << c.name << ", one byte at a time";
  }
}

// Several spellings lead to one key because terminals and their modes differ, and modifiers are
// dropped: Ctrl-Left is plain Left. In "Esc twice" the second Esc settles the first as a key but
// may itself begin a sequence, so only one Escape is reported.
TEST(TerminalInputDecoder, MapsEveryKeyOfLineInputAsTerminalsSendIt) {
  ExpectDecodes({
      {"line feed", "\n", {Of(KeyKind::kEnter)}},
      {"carriage return", "\r", {Of(KeyKind::kEnter)}},
      {"keypad Enter, application mode", "\x1bOM", {Of(KeyKind::kEnter)}},
      {"DEL", "\x7f", {Of(KeyKind::kBackspace)}},
      {"Ctrl-H", "\b", {Of(KeyKind::kBackspace)}},
      {"Delete", "\x1b[3~", {Of(KeyKind::kDelete)}},
      {"Shift-Delete", "\x1b[3;2~", {Of(KeyKind::kDelete)}},
      {"Left", "\x1b[D", {Of(KeyKind::kLeft)}},
      {"Left, application mode", "\x1bOD", {Of(KeyKind::kLeft)}},
      {"Ctrl-Left", "\x1b[1;5D", {Of(KeyKind::kLeft)}},
      {"Right", "\x1b[C", {Of(KeyKind::kRight)}},
      {"Right, application mode", "\x1bOC", {Of(KeyKind::kRight)}},
      {"Right with a modifier, older xterm", "\x1bO5C", {Of(KeyKind::kRight)}},
      {"Home", "\x1b[H", {Of(KeyKind::kHome)}},
      {"Home, application mode", "\x1bOH", {Of(KeyKind::kHome)}},
      {"Home as Find (VT220, Linux)", "\x1b[1~", {Of(KeyKind::kHome)}},
      {"Home, rxvt", "\x1b[7~", {Of(KeyKind::kHome)}},
      {"F2, xterm", "\x1bOQ", {Of(KeyKind::kF2)}},
      {"F2 with Shift, xterm", "\x1b[1;2Q", {Of(KeyKind::kF2)}},
      {"F2, rxvt", "\x1b[12~", {Of(KeyKind::kF2)}},
      {"F3, xterm", "\x1bOR", {Of(KeyKind::kF3)}},
      {"F3, rxvt", "\x1b[13~", {Of(KeyKind::kF3)}},
      {"End", "\x1b[F", {Of(KeyKind::kEnd)}},
      {"End, application mode", "\x1bOF", {Of(KeyKind::kEnd)}},
      {"End as Select (VT220, Linux)", "\x1b[4~", {Of(KeyKind::kEnd)}},
      {"End, rxvt", "\x1b[8~", {Of(KeyKind::kEnd)}},
      {"Esc twice", "\x1b\x1b", {Of(KeyKind::kEscape)}},
      {"Esc, then Left",
       "\x1b\x1b[D",
       {Of(KeyKind::kEscape), Of(KeyKind::kLeft)}},
  });
}

// UTF-8 input is decoded first and then looked up in code page 437: CE A9 is U+03A9, which is byte
// 234 there. Keypad keys in application mode arrive as SS3 and a letter, p to y for 0 to 9, and
// type what is printed on them.
TEST(TerminalInputDecoder, TypesPrintableCharactersAsCodePage437Bytes) {
  ExpectDecodes({
      {"digit", "4", {Typed('4')}},
      {"blank", " ", {Typed(' ')}},
      {"comma", ",", {Typed(',')}},
      {"tilde", "~", {Typed('~')}},
      {"e acute", "\xC3\xA9", {Typed(130)}},
      {"ohm", "\xCE\xA9", {Typed(234)}},
      {"one half", "\xC2\xBD", {Typed(171)}},
      {"micro", "\xC2\xB5", {Typed(230)}},
      {"keypad digits, application mode",
       "\x1bOp\x1bOy",
       {Typed('0'), Typed('9')}},
      {"keypad point and plus, application mode",
       "\x1bOn\x1bOk",
       {Typed('.'), Typed('+')}},
  });
}

// Two kinds of input yield no event: characters outside code page 437, such as the euro sign, and
// keys or controls that line input has no use for. Their sequences must still be recognised, or
// F12 would type "[24~" into the reply.
TEST(TerminalInputDecoder, IgnoresKeysAndCharactersLineInputCannotUse) {
  ExpectDecodes({
      {"euro sign", "\xE2\x82\xAC", {}},
      {"CJK character", "\xE4\xB8\xAD", {}},
      {"tab", "\t", {}},
      {"Ctrl-A", "\x01", {}},
      {"NUL", std::string(1, '\0'), {}},
      {"C1 control", "\xC2\x85", {}},
      {"F1", "\x1bOP", {}},
      {"F12", "\x1b[24~", {}},
      {"Up", "\x1b[A", {}},
      {"Down, application mode", "\x1bOB", {}},
      {"Page Down", "\x1b[6~", {}},
      {"Insert", "\x1b[2~", {}},
      {"Shift-Tab", "\x1b[Z", {}},
      {"F1 of the Linux console", "\x1b[[A", {}},
      {"focus in and out", "\x1b[I\x1b[O", {}},
  });
}

// Nothing of these sequences may reach a reply, and the key after each one
// must.
TEST(TerminalInputDecoder, ConsumesSequencesThatAreNoKeysWhole) {
  // Far longer than a real report, so that a decoder which gives up at some length and types the
  // rest is caught.
  const std::string longParameters(20000, ';');
  const std::string longTitle(100000, 'x');
  // Most cases end in a 7 that must arrive alone. An X10 mouse report has no final byte after its
  // M: exactly three raw bytes follow, even 0xFF, and have to be counted. Literals are split where
  // a hex escape meets a hex digit, since "\x077" would be read as one escape.
  ExpectDecodes({
      {"SGR mouse report", "\x1b[<0;10;10M7", {Typed('7')}},
      {"SGR mouse release", "\x1b[<0;10;10m7", {Typed('7')}},
      {"urxvt mouse report", "\x1b[32;10;10M7", {Typed('7')}},
      {"X10 mouse report", "\x1b[M !!7", {Typed('7')}},
      {"X10 mouse report far right",
       "\x1b[M\xff\xff\xff"
       "7",
       {Typed('7')}},
      {"unknown CSI of any length",
       "\x1b[" + longParameters + "q7",
       {Typed('7')}},
      {"OSC ended by BEL",
       "\x1b]11;rgb:0000/0000/0000\x07"
       "7",
       {Typed('7')}},
      {"OSC ended by ST", "\x1b]0;" + longTitle + "\x1b\\7", {Typed('7')}},
      {"DCS", "\x1bP1$r0m\x1b\\7", {Typed('7')}},
      {"APC that is no graphics answer", "\x1b_x\x1b\\7", {Typed('7')}},
      {"string cancelled",
       "\x1b]0;ab\x18"
       "7",
       {Typed('7')}},
      {"secondary device attributes", "\x1b[>41;379;0c7", {Typed('7')}},
      {"cursor position report", "\x1b[12;40R7", {Typed('7')}},
      {"mode report", "\x1b[?2026;2$y7", {Typed('7')}},
      {"Alt with a letter", "\x1bx7", {Typed('7')}},
      {"Alt with a digit",
       "\x1b"
       "17",
       {Typed('7')}},
      {"Alt with e acute",
       "\x1b\xC3\xA9"
       "7",
       {Typed('7')}},
      {"Alt with Enter", "\x1b\r7", {Typed('7')}},
      {"Alt with Backspace",
       "\x1b\x7f"
       "7",
       {Typed('7')}},
      {"a sequence broken by Enter keeps the Enter",
       "\x1b[12\r",
       {Of(KeyKind::kEnter)}},
      {"a sequence broken by a character keeps it",
       "\x1b[12\xC3\xA9",
       {Typed(130)}},
  });
}

TEST(TerminalInputDecoder, APasteTypesItsTextAndLineEndsOnly) {
  // Between the paste markers only text and line ends count: Left, DEL and Esc with its 2 are
  // dropped there, while the 3 after the end marker is typed as usual. An empty paste must also
  // leave paste mode, or the Left after it would be lost.
  ExpectDecodes({
      {"bracketed paste",
       "\x1b[200~1\r1000\n\x1b[201~",
       {Typed('1'), Of(KeyKind::kEnter), Typed('1'), Typed('0'), Typed('0'),
        Typed('0'), Of(KeyKind::kEnter)}},
      {"keys inside a paste move nothing",
       "\x1b[200~1\x1b[D\x7f\x1b"
       "2\x1b[201~3",
       {Typed('1'), Typed('3')}},
      {"after the paste, keys work again",
       "\x1b[200~\x1b[201~\x1b[D",
       {Of(KeyKind::kLeft)}},
  });
}

// A broken character costs only its own bytes; the byte that breaks it is read afresh. E2 95 is an
// unfinished character, so the Enter behind it still counts. C1 81 would decode to 0x41, the
// letter A, but a form longer than needed is invalid UTF-8 and types nothing.
TEST(TerminalInputDecoder, DropsBytesThatFormNoCharacterAndKeepsTheNext) {
  ExpectDecodes({
      {"FF before letters", "\xFF" + std::string(143, 'a'),
       TypedText(std::string(143, 'a'))},
      {"e acute's lead byte before ten digits",
       "\xE9"
       "0123456789",
       TypedText("0123456789")},
      {"overlong A", "\xC1\x81", {}},
      {"surrogate",
       "\xED\xA0\x80"
       "5",
       {Typed('5')}},
      {"beyond Unicode",
       "\xF4\x90\x80\x80"
       "5",
       {Typed('5')}},
      {"lone continuation bytes",
       "\x80\xBF"
       "5",
       {Typed('5')}},
      {"lead before Enter", "\xE2\x95\r", {Of(KeyKind::kEnter)}},
      {"lead before Esc sequence", "\xC3\x1b[D", {Of(KeyKind::kLeft)}},
  });
}

// The size answers give height before width, while the events hold width first: "4;600;800t"
// becomes {800, 600} and "6;16;8t" becomes {8, 16}. In a graphics attribute answer the first two
// numbers are kept apart and the rest form a list of one or two values here. An answer between
// typed keys keeps its place in the order.
TEST(TerminalInputDecoder, ReadsTheAnswersToTheProgramsQueries) {
  ExpectDecodes({
      {"device attributes with sixel",
       "\x1b[?63;1;2;4;6;9;15;16;22;28c",
       {DeviceAttributesReply{{63, 1, 2, 4, 6, 9, 15, 16, 22, 28}}}},
      {"device attributes of tmux",
       "\x1b[?1;2c",
       {DeviceAttributesReply{{1, 2}}}},
      {"text area in pixels",
       "\x1b[4;600;800t",
       {TextAreaPixelsReply{800, 600}}},
      {"cell in pixels", "\x1b[6;16;8t", {CellPixelsReply{8, 16}}},
      {"sixel area",
       "\x1b[?2;0;1000;1000S",
       {GraphicsAttributeReply{2, 0, {1000, 1000}}}},
      {"colour registers",
       "\x1b[?1;0;1024S",
       {GraphicsAttributeReply{1, 0, {1024}}}},
      {"kitty graphics accepted",
       "\x1b_Gi=31;OK\x1b\\",
       {KittyGraphicsReply{true}}},
      {"kitty graphics refused",
       "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\",
       {KittyGraphicsReply{false}}},
      {"answer among keys",
       "1\x1b[?1;2c"
       "2",
       {Typed('1'), DeviceAttributesReply{{1, 2}}, Typed('2')}},
  });
}

TEST(TerminalInputDecoder, ReadsEightBitControlsOfASingleByteCharset) {
  // The false turns off UTF-8 decoding, so bytes from 0x80 up are looked up one by one in
  // upperHalf.
  InputCharset latin1{false, {}};
  // Latin-1 bytes equal their code points, so 0x80 to 0x9F stay C1 controls: 0x9B then acts as Esc
  // [, 0x8F as Esc O, 0x9D as Esc ] and 0x9C as the string's end. The counter is an int because an
  // eight-bit one could never pass 0xFF and end the loop.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    latin1.upperHalf[byte - 0x80] = static_cast<char32_t>(byte);
  }
  ExpectDecodes(
      {
          {"e acute", "\xE9", {Typed(130)}},
          {"CSI Left",
           "\x9b"
           "D",
           {Of(KeyKind::kLeft)}},
          {"SS3 Home",
           "\x8f"
           "H",
           {Of(KeyKind::kHome)}},
          {"OSC ended by ST",
           "\x9d"
           "0;title\x9c"
           "7",
           {Typed('7')}},
          {"lone C1 control",
           "\x85"
           "7",
           {Typed('7')}},
      },
      latin1);
  // The table is all zeros here, and zero means no character: 0xE9 is dropped alone and the 7
  // behind it is kept.
  InputCharset ascii{false, {}};
  ExpectDecodes({{"byte of no character",
                  "\xE9"
                  "7",
                  {Typed('7')}}},
                ascii);
}

TEST(TerminalInputDecoder, TakesTheKeysOfTheTerminalsDescriptionFirst) {
  // Both sequences mean something else to the built-in rules: Esc D is Alt with a letter, which is
  // swallowed, and Esc [[ begins a function key of the Linux console.
  const std::vector<KeySequence> vt52 = {{"\x1b"
                                          "D",
                                          KeyKind::kLeft},
                                         {"\x1b[[E", KeyKind::kHome}};
  EXPECT_EQ(Decode("\x1b"
                   "D",
                   {}, vt52),
            Events{Of(KeyKind::kLeft)});
  EXPECT_EQ(Decode("\x1b[[E", {}, vt52), Events{Of(KeyKind::kHome)});
  EXPECT_EQ(Decode("\x1b"
                   "D"),
            Events{})
      << "Alt-D without it";
}

// An Esc may be the key or the first byte of a sequence, and only silence tells them apart. The
// caller reads Awaited to learn how long to wait and calls Pause when nothing more came.
TEST(TerminalInputDecoder, APauseMakesALoneEscTheEscapeKey) {
  TerminalInputDecoder decoder;
  Events events;
  decoder.Feed("1\x1b", events);
  EXPECT_EQ(decoder.Awaited(), InputAwaited::kEscapeFollow);
  // The 1 is reported at once; only the Esc is held back.
  EXPECT_EQ(events, Events{Typed('1')});
  decoder.Pause(events);
  EXPECT_EQ(events, (Events{Typed('1'), Of(KeyKind::kEscape)}));
  EXPECT_EQ(decoder.Awaited(), InputAwaited::kNothing);
}

// Past its introducer a sequence waits for its end as long as the sequence
// limit allows, never just the escape delay: a link that holds back its
// tail does not turn it into typed text.
TEST(TerminalInputDecoder, ABegunSequenceWaitsForItsEndAfterEveryByte) {
  const InputCase cases[] = {
      {"CSI answer", "\x1b[?62;4c", {DeviceAttributesReply{{62, 4}}}},
      {"SS3 key", "\x1bOD", {Of(KeyKind::kLeft)}},
      {"OSC", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
      {"DCS", "\x1bP1$r0m\x1b\\", {}},
      {"APC answer", "\x1b_Gi=31;OK\x1b\\", {KittyGraphicsReply{true}}},
      {"UTF-8 character", "\xE2\x94\x80", {Typed(196)}},
      {"paste", "\x1b[200~1\x1b\x1b[201~", {Typed('1')}},
  };
  // All bytes but the last are fed singly and the state is checked after each; the last byte must
  // then complete the event and leave nothing awaited.
  for (const InputCase& c : cases) {
    TerminalInputDecoder decoder;
    Events events;
    for (std::size_t at = 0; at + 1 < c.bytes.size(); ++at) {
      decoder.Feed(c.bytes.substr(at, 1), events);
      // Only an Esc in first place is ambiguous. One inside a string or a paste, such as the first
      // half of the string's end, belongs to a sequence already begun and must not shorten the
      // wait.
      const bool loneEsc = at == 0 && c.bytes[0] == '\x1b';
      EXPECT_EQ(decoder.Awaited(), loneEsc ? InputAwaited::kEscapeFollow
                                           : InputAwaited::kSequenceRest)
          << c.name << ", after byte " << at;
    }
    decoder.Feed(c.bytes.substr(c.bytes.size() - 1), events);
    EXPECT_EQ(decoder.Awaited(), InputAwaited::kNothing) << c.name;
    EXPECT_EQ(events, c.expected) << c.name;
  }
}

// After the pause the next bytes start afresh: the 7 after "\x1b[1;5" is typed, not taken as
// another parameter digit.
TEST(TerminalInputDecoder, APauseAtTheLimitGivesUpWhatNeverEnded) {
  struct PauseCase {
    const char* name;
    std::string before, after;
    Events expected;
  };
  const PauseCase cases[] = {
      {"sequence", "\x1b[1;5", "7", {Typed('7')}},
      {"character", "\xE2\x95", "7", {Typed('7')}},
      {"string", "\x1b]0;tit", "7", {Typed('7')}},
      {"paste without its end",
       "\x1b[200~1",
       "\x1b[D",
       {Typed('1'), Of(KeyKind::kLeft)}},
  };
  // The paste case also shows that Pause leaves paste mode, since Left would be ignored inside
  // one. The 1 pasted earlier was already reported and stays.
  for (const PauseCase& c : cases) {
    TerminalInputDecoder decoder;
    Events events;
    decoder.Feed(c.before, events);
    EXPECT_EQ(decoder.Awaited(), InputAwaited::kSequenceRest) << c.name;
    decoder.Pause(events);
    EXPECT_EQ(decoder.Awaited(), InputAwaited::kNothing) << c.name;
    decoder.Feed(c.after, events);
    EXPECT_EQ(events, c.expected) << c.name;
  }
}

// Before the limit, a key typed into a sequence that never ends still
// counts where it can be no part of one.
TEST(TerminalInputDecoder, EnterTypedIntoAnUnendedSequenceCounts) {
  // Control bytes such as CR, LF and DEL break off the unfinished sequence or string and are then
  // handled as keys. Otherwise a stray introducer would leave the user unable to finish a line.
  ExpectDecodes({
      {"into a CSI", "\x1b[?6\r", {Of(KeyKind::kEnter)}},
      {"into an OSC", "\x1b]0;tit\r", {Of(KeyKind::kEnter)}},
      {"into a DCS", "\x1bP1$\n", {Of(KeyKind::kEnter)}},
      {"Backspace into an APC", "\x1b_G\x7f", {Of(KeyKind::kBackspace)}},
  });
}

TEST(TerminalInputDecoder, ACarriageReturnAndItsLineFeedAreOneEnter) {
  const Events one{Of(KeyKind::kEnter)};
  const Events two{Of(KeyKind::kEnter), Of(KeyKind::kEnter)};
  // Only a line feed directly after a carriage return is absorbed, and only one: CR LF LF gives
  // two Enters, as does LF CR. A key in between ends the pairing. The run byte by byte puts CR and
  // LF in separate calls of Feed, so the decoder has to remember the CR.
  ExpectDecodes({
      {"CR LF", "\r\n", one},
      {"CR LF pasted", "\x1b[200~\r\n\x1b[201~", one},
      {"LF LF: an empty line", "\n\n", two},
      {"CR CR", "\r\r", two},
      {"LF CR", "\n\r", two},
      {"CR LF LF", "\r\n\n", two},
      {"pasted lines",
       "\x1b[200~1\r\n2\n3\r\x1b[201~",
       {Typed('1'), Of(KeyKind::kEnter), Typed('2'), Of(KeyKind::kEnter),
        Typed('3'), Of(KeyKind::kEnter)}},
      {"CR, a key, LF",
       "\r1\n",
       {Of(KeyKind::kEnter), Typed('1'), Of(KeyKind::kEnter)}},
  });
}

TEST(TerminalInputDecoder, WaitsForNothingAfterWholeKeys) {
  // A whole key, character or string leaves no state behind. If it did, the caller would sit out a
  // needless delay and the next byte could be misread.
  for (const char* bytes : {"a", "\x1b[D", "\xC3\xA9", "\x1b]0;t\x07"}) {
    TerminalInputDecoder decoder;
    Events events;
    decoder.Feed(bytes, events);
    EXPECT_EQ(decoder.Awaited(), InputAwaited::kNothing) << bytes;
  }
}

}  // namespace
}  // namespace kelvanor
