#pragma once
// A compiled instruction: one operation, run in a run-time context whose
// current stylesheet element is the instruction. The kind tells the run which
// class it is, so the model's classes carry no entry into the run.
#include <cstdint>

#include "xslt/stylesheet/StylesheetElement.h"

namespace XsltPrivate {

// The run-time context each instruction class's Execute takes.
class CContext;

enum class EInstructionKind : uint8_t {
  ApplyImports,
  ApplyTemplates,
  Attribute,
  CallTemplate,
  Choose,
  Comment,
  Copy,
  CopyOf,
  Element,
  Extension,
  Fallback,
  ForEach,
  If,
  Message,
  Number,
  ProcessingInstruction,
  Text,
  Unrecognized,
  ValueOf,
  Variable,
  Count  // not a kind: how many there are
};

// The kinds that never bind in the context they run in nor change its state
// (xsl:choose's branches and xsl:if decide by their content).
constexpr bool KindBindsInItsContext(EInstructionKind kind) {
  switch (kind) {
  case EInstructionKind::ApplyTemplates:
  case EInstructionKind::CallTemplate:
  case EInstructionKind::Choose:
  case EInstructionKind::CopyOf:
  case EInstructionKind::ForEach:
  case EInstructionKind::Number:
  case EInstructionKind::Text:
  case EInstructionKind::ValueOf:
    return false;
  default:
    return true;
  }
}

class CInstruction : public CStylesheetElement {
public:
  EInstructionKind GetKind() const { return m_kind; }

protected:
  explicit CInstruction(EInstructionKind kind) : m_kind(kind) { SetBindsInItsContext(KindBindsInItsContext(kind)); }

private:
  EInstructionKind m_kind;
};

} // namespace XsltPrivate
