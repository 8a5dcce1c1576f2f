#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/key.h"

namespace kelvanor {

// Answers of the terminal to the program's queries, which arrive on the
// keyboard's input among the keys.

// CSI ? a ; b ; ... c: the primary device attributes (4 means sixel).
struct DeviceAttributesReply {
  std::vector<int> attributes;
  bool operator==(const DeviceAttributesReply&) const = default;
};

// CSI 4 ; height ; width t: the text area in pixels.
struct TextAreaPixelsReply {
  int width = 0;
  int height = 0;
  bool operator==(const TextAreaPixelsReply&) const = default;
};

// CSI 6 ; height ; width t: one character cell in pixels.
struct CellPixelsReply {
  int width = 0;
  int height = 0;
  bool operator==(const CellPixelsReply&) const = default;
};

// CSI ? item ; status ; values... S: a graphics attribute (XTSMGRAPHICS);
// item 1 is the number of colour registers, 2 the sixel area in pixels;
// status 0 means success.
struct GraphicsAttributeReply {
  int item = 0;
  int status = 0;
  std::vector<int> values;
  bool operator==(const GraphicsAttributeReply&) const = default;
};

// ESC _ G ... ; message ESC \: the kitty graphics protocol's answer, "OK"
// when the terminal can show the image it was asked about.
struct KittyGraphicsReply {
  bool ok = false;
  bool operator==(const KittyGraphicsReply&) const = default;
};

// What the decoder waits for after the bytes so far, and so how long the
// caller waits for the next byte before it calls Pause.
enum class InputAwaited {
  kNothing,       // the bytes so far are whole: wait as long as it takes
  kEscapeFollow,  // a lone Esc: the escape delay decides it is the key
  kSequenceRest,  // a sequence, a character or a paste has begun: its end
                  // may come however slowly, up to the sequence limit
};

using TerminalEvent =
    std::variant<Key, DeviceAttributesReply, TextAreaPixelsReply,
                 CellPixelsReply, GraphicsAttributeReply, KittyGraphicsReply>;

// How the terminal's bytes become characters: UTF-8, or a character set of
// one byte per character, whose upper half (bytes 0x80 to 0xFF) is given
// as Unicode, 0 where a byte stands for no character.
struct InputCharset {
  bool utf8 = true;
  std::array<char32_t, 128> upperHalf{};
};

// An escape sequence that the terminal's description (terminfo) names for
// one of the keys of line input, where it differs from the usual ones.
struct KeySequence {
  std::string bytes;
  KeyKind key = KeyKind::kEnter;
};

// Turns what a terminal sends into keys of line input and answers to
// queries; it does no I/O and holds nothing but the state of a sequence
// that has not ended yet.
//
// Every escape sequence is consumed whole, whatever its length, by the
// grammar of ECMA-48 (CSI, SS3, the strings of DCS, OSC, APC, PM and SOS)
// and the forms terminals use beyond it (X10 mouse reports, the Linux
// console's function keys). A sequence that is not a key of line input nor
// an answer named above gives nothing: other function keys, mouse reports,
// Alt with a key (Esc and the key together), focus reports. A sequence
// ends unused at a byte that cannot continue it, which is then read on its
// own: Enter typed into a sequence that never ends still counts. Between the
// markers of a bracketed paste only characters and line ends count. A
// carriage return and the line feed after it are one Enter, whether pasted
// or typed. Bytes that form no character of the charset are dropped one at
// a time, so the next character is never lost.
class TerminalInputDecoder {
 public:
  explicit TerminalInputDecoder(InputCharset charset = {},
                                std::vector<KeySequence> terminfoKeys = {});

  // Decodes `bytes`, appending the keys and answers they complete.
  void Feed(std::string_view bytes, std::vector<TerminalEvent>& events);

  // What the bytes so far leave open. The caller waits for more at most
  // the escape delay after a lone Esc, and at most the sequence limit from
  // the start of anything else begun, then calls Pause.
  InputAwaited Awaited() const;

  // The wait that Awaited asked for passed with no byte: a lone Esc is the
  // Escape key; a sequence, character or paste that never ended is given
  // up, so that what is typed next counts again.
  void Pause(std::vector<TerminalEvent>& events);

 private:
  enum class State {
    kGround,
    kEscape,         // after Esc
    kControlString,  // CSI parameters and intermediates
    kSingleShift,    // after Esc O: optional parameters, then one byte
    kLinuxKey,       // after Esc [ [: one byte
    kMouseReport,    // after Esc [ M: three bytes
    kString,         // DCS, OSC, APC, PM or SOS text
    kStringEscape,   // Esc inside such a text: ST when \ follows
  };

  void FeedByte(unsigned char byte, std::vector<TerminalEvent>& events);
  void Ground(unsigned char byte, std::vector<TerminalEvent>& events);
  void ControlCharacter(unsigned char byte, std::vector<TerminalEvent>& events);
  void Escape(unsigned char byte, std::vector<TerminalEvent>& events);
  void ControlString(unsigned char byte, std::vector<TerminalEvent>& events);
  void SingleShift(unsigned char byte, std::vector<TerminalEvent>& events);
  void String(unsigned char byte, std::vector<TerminalEvent>& events);
  void UpperByte(unsigned char byte, std::vector<TerminalEvent>& events);
  void DecodePendingUtf8(std::vector<TerminalEvent>& events);
  void Character(char32_t character, std::vector<TerminalEvent>& events);
  void Control1(char32_t control);
  void StartSequence(State state, std::string_view start);
  void StartString(char introducer);
  void Append(unsigned char byte);
  void Abandon(unsigned char byte, std::vector<TerminalEvent>& events);
  void EndSequence(std::vector<TerminalEvent>& events);
  void EndString(std::vector<TerminalEvent>& events);
  void EmitKey(const Key& key, std::vector<TerminalEvent>& events);

  InputCharset charset_;
  std::vector<KeySequence> terminfoKeys_;
  State state_ = State::kGround;
  // The sequence so far from its Esc (C1 introducers written as Esc and a
  // byte), or a string's text; capped, with the overflow noted.
  std::string sequence_;
  bool sequenceOverflow_ = false;
  char stringIntroducer_ = 0;  // kString: P, ], _, ^ or X
  int bytesToSkip_ = 0;        // kMouseReport
  std::string pendingUtf8_;    // the bytes of a character not yet complete
  bool altCharacter_ = false;  // the next character came with Esc: Alt
  bool inPaste_ = false;
  bool afterCarriageReturn_ = false;  // a line feed now ends no new line
};

}  // namespace kelvanor
