#include "frontends/terminal/terminal_input.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "charset/cp437.h"
#include "charset/utf8.h"

namespace kelvanor {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kBell = 0x07;
constexpr unsigned char kCancel = 0x18;
constexpr unsigned char kSubstitute = 0x1A;
constexpr unsigned char kDelete = 0x7F;
constexpr char32_t kControlSequenceIntroducer = 0x9B;
constexpr char32_t kSingleShift3 = 0x8F;
constexpr char32_t kStringTerminator = 0x9C;

// Enough for any key and any answer the program asks for; what a longer
// sequence holds beyond it is consumed without being kept.
constexpr std::size_t kMaxSequenceBytes = 4096;
constexpr int kMaxParameter = 1'000'000;

// The introducers of the strings that run up to a string terminator: DCS,
// OSC, APC, PM and SOS, after Esc or as C1 controls.
constexpr std::string_view kStringIntroducers = "P]_^X";
constexpr std::array<std::pair<char32_t, char>, 5> kStringControls = {{
    {0x90, 'P'},
    {0x9D, ']'},
    {0x9F, '_'},
    {0x9E, '^'},
    {0x98, 'X'},
}};

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == kDelete; }
bool IsFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsParameterOrIntermediate(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x3F;
}
bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

// The parts of CSI [marker] parameters [intermediates] final.
struct ControlSequence {
  char marker = 0;  // one of < = > ? before the parameters, or 0
  std::vector<int> parameters;
  std::string intermediates;
  char final = 0;
};

// `body` is what follows Esc [, the final byte included. Parameters are
// numbers between semicolons (or colons, for sub-parameters); an empty one
// is 0.
ControlSequence ParseControlSequence(std::string_view body) {
  ControlSequence sequence;
  sequence.final = body.back();
  body.remove_suffix(1);
  if (!body.empty() &&
      std::string_view("<=>?").find(body[0]) != std::string_view::npos) {
    sequence.marker = body[0];
    body.remove_prefix(1);
  }
  int current = 0;
  bool inParameters = false;
  for (const char c : body) {
    if (IsDigit(static_cast<unsigned char>(c))) {
      current = std::min(current * 10 + (c - '0'), kMaxParameter);
      inParameters = true;
    } else if (c == ';' || c == ':') {
      sequence.parameters.push_back(current);
      current = 0;
      inParameters = true;
    } else {
      sequence.intermediates += c;
    }
  }
  if (inParameters) sequence.parameters.push_back(current);
  return sequence;
}

int FirstParameter(const ControlSequence& sequence) {
  return sequence.parameters.empty() ? 0 : sequence.parameters[0];
}

// The editing keys as xterm, rxvt, the VT220 and the Linux console send
// them; a modifier (Shift, Ctrl) in the parameters does not change the key.
std::optional<KeyKind> KeyOfControlSequence(const ControlSequence& sequence) {
  if (sequence.marker != 0 || !sequence.intermediates.empty()) {
    return std::nullopt;
  }
  switch (sequence.final) {
    case 'C':
      return KeyKind::kRight;
    case 'D':
      return KeyKind::kLeft;
    case 'H':
      return KeyKind::kHome;
    case 'F':
      return KeyKind::kEnd;
    case 'Q':  // F2 with a modifier, xterm
      return KeyKind::kF2;
    case '~':
      switch (FirstParameter(sequence)) {
        case 12:  // F2, rxvt and the VT220's successors
          return KeyKind::kF2;
        case 13:  // F3
          return KeyKind::kF3;
        case 1:  // Find on the VT220, Home on the Linux console
        case 7:  // rxvt
          return KeyKind::kHome;
        case 4:  // Select on the VT220, End on the Linux console
        case 8:  // rxvt
          return KeyKind::kEnd;
        case 3:
          return KeyKind::kDelete;
        default:
          return std::nullopt;
      }
    default:
      return std::nullopt;
  }
}

// Esc O and one byte: the cursor keys in application mode, and the keypad
// in application mode, whose keys type what their caps show.
std::optional<Key> KeyOfSingleShift(char final) {
  switch (final) {
    case 'C':
      return Key::Of(KeyKind::kRight);
    case 'D':
      return Key::Of(KeyKind::kLeft);
    case 'H':
      return Key::Of(KeyKind::kHome);
    case 'F':
      return Key::Of(KeyKind::kEnd);
    case 'M':
      return Key::Of(KeyKind::kEnter);
    case 'Q':
      return Key::Of(KeyKind::kF2);
    case 'R':
      return Key::Of(KeyKind::kF3);
    default:
      break;
  }
  if (final >= 'p' && final <= 'y') {
    return Key::Character(static_cast<std::uint8_t>('0' + (final - 'p')));
  }
  constexpr std::string_view kOperatorFinals = "jklmnoX";
  constexpr std::string_view kOperators = "*+,-./=";
  if (const auto at = kOperatorFinals.find(final);
      at != std::string_view::npos) {
    return Key::Character(static_cast<std::uint8_t>(kOperators[at]));
  }
  return std::nullopt;
}

std::optional<TerminalEvent> ReplyOfControlSequence(
    const ControlSequence& sequence) {
  const auto& p = sequence.parameters;
  if (sequence.final == 'c' && sequence.marker == '?') {
    return DeviceAttributesReply{p};
  }
  if (sequence.final == 't' && sequence.marker == 0 && p.size() >= 3) {
    if (p[0] == 4) return TextAreaPixelsReply{p[2], p[1]};
    if (p[0] == 6) return CellPixelsReply{p[2], p[1]};
  }
  if (sequence.final == 'S' && sequence.marker == '?' && p.size() >= 2) {
    return GraphicsAttributeReply{p[0], p[1], {p.begin() + 2, p.end()}};
  }
  return std::nullopt;
}

bool IsPasteMarker(const ControlSequence& sequence, int number) {
  return sequence.final == '~' && sequence.marker == 0 &&
         sequence.intermediates.empty() && sequence.parameters.size() == 1 &&
         sequence.parameters[0] == number;
}

}  // namespace

TerminalInputDecoder::TerminalInputDecoder(
    InputCharset charset, std::vector<KeySequence> terminfoKeys)
    : charset_(charset), terminfoKeys_(std::move(terminfoKeys)) {}

void TerminalInputDecoder::Feed(std::string_view bytes,
                                std::vector<TerminalEvent>& events) {
  for (const char byte : bytes) {
    FeedByte(static_cast<unsigned char>(byte), events);
  }
}

// Inside a paste Esc is no key, so a lone one waits as long as the rest.
InputAwaited TerminalInputDecoder::Awaited() const {
  if (state_ == State::kEscape && !inPaste_) {
    return InputAwaited::kEscapeFollow;
  }
  return state_ != State::kGround || !pendingUtf8_.empty() || inPaste_
             ? InputAwaited::kSequenceRest
             : InputAwaited::kNothing;
}

void TerminalInputDecoder::Pause(std::vector<TerminalEvent>& events) {
  if (state_ == State::kEscape) EmitKey(Key::Of(KeyKind::kEscape), events);
  state_ = State::kGround;
  sequence_.clear();
  pendingUtf8_.clear();
  altCharacter_ = false;
  inPaste_ = false;
}

void TerminalInputDecoder::FeedByte(unsigned char byte,
                                    std::vector<TerminalEvent>& events) {
  if (std::exchange(afterCarriageReturn_, false) && byte == '\n' &&
      state_ == State::kGround && pendingUtf8_.empty()) {
    return;
  }
  // A character left incomplete by this byte is broken; the byte is then
  // read again on its own.
  if (!pendingUtf8_.empty()) {
    pendingUtf8_ += static_cast<char>(byte);
    DecodePendingUtf8(events);
    return;
  }
  switch (state_) {
    case State::kGround:
      Ground(byte, events);
      break;
    case State::kEscape:
      Escape(byte, events);
      break;
    case State::kControlString:
      ControlString(byte, events);
      break;
    case State::kSingleShift:
      SingleShift(byte, events);
      break;
    case State::kLinuxKey:
      if (!IsFinal(byte)) {
        Abandon(byte, events);
        return;
      }
      sequence_ += static_cast<char>(byte);
      EndSequence(events);
      break;
    case State::kMouseReport:
      if (--bytesToSkip_ == 0) state_ = State::kGround;
      break;
    case State::kString:
      String(byte, events);
      break;
    case State::kStringEscape:
      if (byte == '\\') {
        EndString(events);
        return;
      }
      // Any other sequence ends the string and starts anew.
      state_ = State::kEscape;
      sequence_.assign(1, static_cast<char>(kEsc));
      Escape(byte, events);
      break;
  }
}

void TerminalInputDecoder::Ground(unsigned char byte,
                                  std::vector<TerminalEvent>& events) {
  if (byte == kEsc) {
    StartSequence(State::kEscape, "\x1b");
  } else if (IsControl(byte)) {
    ControlCharacter(byte, events);
  } else if (byte < 0x80) {
    Character(byte, events);
  } else {
    UpperByte(byte, events);
  }
}

// Enter arrives as line feed or carriage return depending on the terminal's
// input translation; Backspace as DEL or as Ctrl-H. Other control
// characters (Tab, Ctrl-A, ...) edit nothing.
void TerminalInputDecoder::ControlCharacter(
    unsigned char byte, std::vector<TerminalEvent>& events) {
  if (byte == '\r' || byte == '\n') {
    afterCarriageReturn_ = byte == '\r';
    EmitKey(Key::Of(KeyKind::kEnter), events);
  } else if (byte == kDelete || byte == '\b') {
    EmitKey(Key::Of(KeyKind::kBackspace), events);
  }
}

void TerminalInputDecoder::Escape(unsigned char byte,
                                  std::vector<TerminalEvent>& events) {
  if (byte == '[') {
    state_ = State::kControlString;
    sequence_ += '[';
  } else if (byte == 'O') {
    state_ = State::kSingleShift;
    sequence_ += 'O';
  } else if (kStringIntroducers.find(static_cast<char>(byte)) !=
             std::string_view::npos) {
    StartString(static_cast<char>(byte));
  } else if (byte == kEsc) {
    // Esc twice: the first is the key, the second may start a sequence.
    EmitKey(Key::Of(KeyKind::kEscape), events);
  } else if (IsControl(byte)) {
    state_ = State::kGround;  // Alt with Enter, Backspace, Tab ...
  } else if (byte < 0x80) {
    sequence_ += static_cast<char>(byte);
    EndSequence(events);  // Alt with a key, or a key of a VT52
  } else {
    state_ = State::kGround;
    altCharacter_ = true;
    UpperByte(byte, events);
  }
}

void TerminalInputDecoder::ControlString(unsigned char byte,
                                         std::vector<TerminalEvent>& events) {
  if (byte == '[' && sequence_ == "\x1b[") {
    state_ = State::kLinuxKey;
    sequence_ += '[';
  } else if (IsParameterOrIntermediate(byte)) {
    Append(byte);
  } else if (IsFinal(byte)) {
    Append(byte);
    if (sequence_ == "\x1b[M") {
      // An X10 mouse report: its button and position follow as raw bytes.
      state_ = State::kMouseReport;
      bytesToSkip_ = 3;
      return;
    }
    EndSequence(events);
  } else {
    Abandon(byte, events);
  }
}

void TerminalInputDecoder::SingleShift(unsigned char byte,
                                       std::vector<TerminalEvent>& events) {
  if (IsDigit(byte) || byte == ';') {
    Append(byte);  // a modifier, as older xterms send it
  } else if (IsFinal(byte)) {
    Append(byte);
    EndSequence(events);
  } else {
    Abandon(byte, events);
  }
}

void TerminalInputDecoder::String(unsigned char byte,
                                  std::vector<TerminalEvent>& events) {
  if (byte == kEsc) {
    state_ = State::kStringEscape;
  } else if (byte == kBell || (!charset_.utf8 && byte == kStringTerminator)) {
    EndString(events);
  } else if (byte == kCancel || byte == kSubstitute) {
    state_ = State::kGround;
  } else if (IsControl(byte)) {
    // No answer holds a control character: this one was typed.
    Abandon(byte, events);
  } else {
    Append(byte);
  }
}

void TerminalInputDecoder::UpperByte(unsigned char byte,
                                     std::vector<TerminalEvent>& events) {
  if (charset_.utf8) {
    pendingUtf8_ += static_cast<char>(byte);
    DecodePendingUtf8(events);
    return;
  }
  if (const char32_t character = charset_.upperHalf[byte - 0x80]) {
    Character(character, events);
  } else {
    altCharacter_ = false;  // no character: nothing for Alt to go with
  }
}

void TerminalInputDecoder::DecodePendingUtf8(
    std::vector<TerminalEvent>& events) {
  const Utf8Step step = DecodeUtf8(pendingUtf8_);
  if (step.status == Utf8Status::kIncomplete) return;
  if (step.status == Utf8Status::kCharacter) {
    pendingUtf8_.clear();
    Character(step.character, events);
    return;
  }
  // The first byte starts no character: it alone is dropped, and what
  // followed it is read again.
  const std::string rest = pendingUtf8_.substr(1);
  pendingUtf8_.clear();
  altCharacter_ = false;
  Feed(rest, events);
}

void TerminalInputDecoder::Character(char32_t character,
                                     std::vector<TerminalEvent>& events) {
  if (altCharacter_) {
    altCharacter_ = false;
    return;
  }
  if (character >= 0x80 && character <= 0x9F) {
    Control1(character);
    return;
  }
  if (const auto byte = TypedCp437Byte(character)) {
    events.emplace_back(Key::Character(*byte));
  }
}

// The eight-bit forms of the introducers; other C1 controls edit nothing.
void TerminalInputDecoder::Control1(char32_t control) {
  if (control == kControlSequenceIntroducer) {
    StartSequence(State::kControlString, "\x1b[");
  } else if (control == kSingleShift3) {
    StartSequence(State::kSingleShift, "\x1bO");
  } else {
    for (const auto& [c1, introducer] : kStringControls) {
      if (c1 == control) StartString(introducer);
    }
  }
}

void TerminalInputDecoder::StartSequence(State state, std::string_view start) {
  state_ = state;
  sequence_.assign(start);
  sequenceOverflow_ = false;
}

void TerminalInputDecoder::StartString(char introducer) {
  StartSequence(State::kString, "");
  stringIntroducer_ = introducer;
}

void TerminalInputDecoder::Append(unsigned char byte) {
  if (sequence_.size() < kMaxSequenceBytes) {
    sequence_ += static_cast<char>(byte);
  } else {
    sequenceOverflow_ = true;
  }
}

// A byte that cannot continue the sequence ends it unused, and is then read
// on its own: Enter pressed in the middle of a broken sequence still counts.
void TerminalInputDecoder::Abandon(unsigned char byte,
                                   std::vector<TerminalEvent>& events) {
  state_ = State::kGround;
  FeedByte(byte, events);
}

void TerminalInputDecoder::EndSequence(std::vector<TerminalEvent>& events) {
  state_ = State::kGround;
  if (sequenceOverflow_) return;
  for (const KeySequence& key : terminfoKeys_) {
    if (key.bytes == sequence_) {
      EmitKey(Key::Of(key.key), events);
      return;
    }
  }
  const std::string_view sequence = sequence_;
  if (sequence.starts_with("\x1bO") && sequence.size() > 2) {
    if (const auto key = KeyOfSingleShift(sequence.back())) {
      EmitKey(*key, events);
    }
    return;
  }
  if (!sequence.starts_with("\x1b[") || sequence.size() < 3) return;
  const ControlSequence control = ParseControlSequence(sequence.substr(2));
  if (IsPasteMarker(control, 200)) {
    inPaste_ = true;
  } else if (IsPasteMarker(control, 201)) {
    inPaste_ = false;
  } else if (const auto key = KeyOfControlSequence(control)) {
    EmitKey(Key::Of(*key), events);
  } else if (auto reply = ReplyOfControlSequence(control)) {
    events.push_back(std::move(*reply));
  }
}

// Only the kitty graphics protocol's answers are read; every other string
// is consumed unread.
void TerminalInputDecoder::EndString(std::vector<TerminalEvent>& events) {
  state_ = State::kGround;
  if (sequenceOverflow_ || stringIntroducer_ != '_' ||
      !sequence_.starts_with('G')) {
    return;
  }
  const auto semicolon = sequence_.find(';');
  const std::string_view message =
      semicolon == std::string::npos
          ? std::string_view()
          : std::string_view(sequence_).substr(semicolon + 1);
  events.emplace_back(KittyGraphicsReply{message == "OK"});
}

// Keys from escape sequences inside a paste are dropped: a paste types its
// text and its line ends, and moves no cursor.
void TerminalInputDecoder::EmitKey(const Key& key,
                                   std::vector<TerminalEvent>& events) {
  if (inPaste_ && key.kind != KeyKind::kCharacter &&
      key.kind != KeyKind::kEnter) {
    return;
  }
  events.emplace_back(key);
}

}  // namespace kelvanor
