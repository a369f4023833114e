#pragma once

// Turns HTML text into the token stream of the tree builder, state by state as
// the HTML standard's tokenizer does, with these differences: a NUL in data
// becomes U+FFFD; character references are read in one call; "<" inside a
// comment is plain comment text; a NUL right after the "--" of a comment stays
// NUL; CDATA text comes one character per token marked with code point -2;
// DOCTYPE tokens carry no identifier-present flags; no parse errors are kept.
// Every input ends in an end-of-file token, and further calls keep returning
// it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "render/foundation/HtmlEntities.h"
#include "render/html/HtmlNode.h"

namespace lumora {

enum TLumoraTokenKind : uint8_t {
  tkDoctype = 0,
  tkStartTag = 1,
  tkEndTag = 2,
  tkComment = 3,
  tkCharacter = 4,
  tkEndOfFile = 5,
};

// Marks a character token that is one character of a CDATA section.
inline constexpr int32_t kCdataCodePoint = -2;

struct TLumoraToken {
  TLumoraTokenKind Kind = tkEndOfFile;
  std::string Name;                // tag or DOCTYPE name, ASCII lower case
  TLumoraTagId TagId = kTagOther;  // of a tag's Name
  std::string PublicId;
  std::string SystemId;
  bool ForceQuirks = false;
  bool SelfClosing = false;
  std::vector<TLumoraHtmlAttribute> Attributes;  // source order, first of a name wins
  // Text of a comment or character token. A character token may stand for more
  // than one character ("</", "<!", a two-code-point reference), so consumers
  // take the text from here and use CodePoint only to test the first one.
  std::string Data;
  int32_t CodePoint = 0;
};

// The standard's tokenizer states in its order, less the character-reference
// states and the four comment less-than-sign states. The values of the first
// five are passed in by the tree builder.
enum TLumoraTokenizerState : uint8_t {
  tsData,
  tsRcdata,
  tsRawtext,
  tsScriptData,
  tsPlaintext,
  tsTagOpen,
  tsEndTagOpen,
  tsTagName,
  tsRcdataLessThanSign,
  tsRcdataEndTagOpen,
  tsRcdataEndTagName,
  tsRawtextLessThanSign,
  tsRawtextEndTagOpen,
  tsRawtextEndTagName,
  tsScriptDataLessThanSign,
  tsScriptDataEndTagOpen,
  tsScriptDataEndTagName,
  tsScriptDataEscapeStart,
  tsScriptDataEscapeStartDash,
  tsScriptDataEscaped,
  tsScriptDataEscapedDash,
  tsScriptDataEscapedDashDash,
  tsScriptDataEscapedLessThanSign,
  tsScriptDataEscapedEndTagOpen,
  tsScriptDataEscapedEndTagName,
  tsScriptDataDoubleEscapeStart,
  tsScriptDataDoubleEscaped,
  tsScriptDataDoubleEscapedDash,
  tsScriptDataDoubleEscapedDashDash,
  tsScriptDataDoubleEscapedLessThanSign,
  tsScriptDataDoubleEscapeEnd,
  tsBeforeAttributeName,
  tsAttributeName,
  tsAfterAttributeName,
  tsBeforeAttributeValue,
  tsAttributeValueDoubleQuoted,
  tsAttributeValueSingleQuoted,
  tsAttributeValueUnquoted,
  tsAfterAttributeValueQuoted,
  tsSelfClosingStartTag,
  tsBogusComment,
  tsMarkupDeclarationOpen,
  tsCommentStart,
  tsCommentStartDash,
  tsComment,
  tsCommentEndDash,
  tsCommentEnd,
  tsCommentEndBang,
  tsDoctype,
  tsBeforeDoctypeName,
  tsDoctypeName,
  tsAfterDoctypeName,
  tsAfterDoctypePublicKeyword,
  tsBeforeDoctypePublicIdentifier,
  tsDoctypePublicIdentifierDoubleQuoted,
  tsDoctypePublicIdentifierSingleQuoted,
  tsAfterDoctypePublicIdentifier,
  tsBetweenDoctypePublicAndSystemIdentifiers,
  tsAfterDoctypeSystemKeyword,
  tsBeforeDoctypeSystemIdentifier,
  tsDoctypeSystemIdentifierDoubleQuoted,
  tsDoctypeSystemIdentifierSingleQuoted,
  tsAfterDoctypeSystemIdentifier,
  tsBogusDoctype,
  tsCdataSection,
};

// Text that a tokenizer reads where it stands, without a copy: the caller
// keeps it alive as long as the tokenizer.
struct TLumoraInputView {
  std::string_view Text;
};

class TLumoraTokenizer {
 public:
  // Positions are 32-bit, so only the first 2 GiB less a little of a longer
  // text are read.
  explicit TLumoraTokenizer(std::string input);
  explicit TLumoraTokenizer(TLumoraInputView input);

  // Bytes of input that are read.
  size_t InputSize() const { return static_cast<size_t>(InputEnd); }

  // Fills the token with the next one; always true.
  bool NextToken(TLumoraToken& token);
  // The tree builder switches to a text state after title, textarea, style,
  // script, plaintext and the like.
  void SetState(TLumoraTokenizerState state) { State = state; }
  // "<![CDATA[" opens a CDATA section only while this is set (foreign content).
  void SetAllowCdata(bool allow) { AllowCdata = allow; }
  // While set, a run of ASCII text in data, RCDATA and RAWTEXT comes as one
  // character token: all of it white space or none of it, and a line feed
  // always on its own. The tree builder reads text this way; the per-character
  // tokens of the standard stay the default.
  void SetTextRuns(bool on) { TextRuns = on; }
  // With text runs on, lets a run that starts with a character other than
  // white space go on through white space, line feeds and well-formed
  // non-ASCII text up to the next byte that needs a state of its own, and a
  // white-space run start with a line feed. The tree builder asks for this in
  // every insertion mode that treats such a run as it would its characters one
  // by one.
  void SetMixedTextRuns(bool on) { MixedTextRuns = on; }

  // Reads a character reference right after "&": its one or two code points,
  // or -1 for both when there is none and nothing was consumed. A second code
  // point of -1 means there is none.
  void ConsumeCharacterReference(bool inAttribute, int32_t& codePoint1, int32_t& codePoint2);

 private:
  // One step of the state machine on CurrentChar; true once a token is out.
  bool Step(TLumoraToken& token);
  bool StepTextOrTag(TLumoraToken& token);
  bool StepScriptEscape(TLumoraToken& token);
  bool StepAttribute(TLumoraToken& token);
  bool StepComment(TLumoraToken& token);
  bool StepDoctype(TLumoraToken& token);
  bool StepDoctypeIdentifiers(TLumoraToken& token);
  bool StepRawEndTag(TLumoraToken& token, TLumoraTokenizerState textState, int phase);

  // A named reference (without its ";") through a small cache of the names
  // met: a page uses few, and each again and again.
  bool LookupReference(std::string_view name, TLumoraEntityData& data);

  int32_t NextChar();
  int32_t PeekChar() const;
  int32_t PeekCharAt(int32_t position) const;
  bool LookAhead(std::string_view text, bool ignoreCase) const;
  void Skip(int32_t count) { Position += count; }
  void ReconsumeIn(TLumoraTokenizerState state) {
    State = state;
    Reconsume = true;
  }

  // Bytes from Position on up to the first that has endFlag among its byte
  // classes; with wellFormedUtf8, well-formed non-ASCII sequences go on the run.
  size_t ScanRun(uint8_t endFlag, bool wellFormedUtf8) const;
  // Take such a run in bulk: a name lower-cased, a value as it is.
  void TakeNameRun(std::string& name, uint8_t endFlag);
  void TakeValueRun(uint8_t endFlag);

  void StartNewTag(bool isStart);
  void FinishAttribute();
  bool HasPendingAttribute(const std::string& name);
  bool IsAppropriateEndTag() const;
  void RememberStartTag(TLumoraTagId id, const std::string& name);
  bool EmitTag(TLumoraToken& token);
  bool LeaveTagAt(TLumoraToken& token);
  // A tag with no attributes in data, such as "<td>" or "</b>", read in one go.
  bool EmitPlainTag(TLumoraToken& token);
  // Plain text in bulk: a run of ASCII bytes that no state treats specially.
  bool EmitTextRun(TLumoraToken& token);
  bool EmitCharacter(TLumoraToken& token, int32_t codePoint);
  bool EmitText(TLumoraToken& token, int32_t firstCodePoint, std::string_view text);
  bool EmitComment(TLumoraToken& token);
  bool EmitDoctype(TLumoraToken& token);
  bool EmitEndOfFile(TLumoraToken& token);
  bool EmitReferenceOrAmpersand(TLumoraToken& token);
  void AppendReferenceToValue();
  bool EmitDoctypeAtEnd(TLumoraToken& token, bool setQuirks);

  std::string OwnedInput;  // the input when the tokenizer was handed a copy
  std::string_view Input;
  int32_t InputEnd = 0;  // the end of what is read
  int32_t Position = 0;  // 0-based offset of the next byte
  TLumoraTokenizerState State = tsData;
  bool Reconsume = false;
  int32_t CurrentChar = 0;
  std::string TagName;
  bool IsStartTag = false;
  bool SelfClosing = false;
  std::vector<TLumoraHtmlAttribute> PendingAttributes;
  // The names of PendingAttributes once a tag has more than a few, so that a
  // tag with thousands of attributes is not searched once per attribute.
  std::unordered_set<std::string> PendingNames;
  std::string AttrName, AttrValue;
  std::string CommentData;
  std::string DoctypeName, PublicId, SystemId;
  bool ForceQuirks = false;
  std::string TempBuffer;
  // The last start tag: its id, and its name when the id is kTagOther.
  TLumoraTagId LastStartTagId = kTagOther;
  std::string LastStartTagName;
  static constexpr size_t kCachedReferenceName = 15;
  struct CachedReference {
    char Name[kCachedReferenceName];
    uint8_t Length = 0;
    TLumoraEntityData Data;
  };
  std::array<CachedReference, 64> ReferenceCache{};
  bool AllowCdata = false;
  bool TextRuns = false;
  bool MixedTextRuns = false;
};

}  // namespace lumora
