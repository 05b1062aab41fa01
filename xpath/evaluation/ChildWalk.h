#pragma once
// The one walk of the children of a node that pass a node test (or of its
// following or preceding siblings, nearest first), in place: no axis, node
// set or handle between the walker and the tree.
#include "xml/tree/Dom.h"
#include "xpath/Context.h"
#include "xpath/PlanRecords.h"

namespace XpathPrivate {

// match is a CNameMatch readied for the origin's document, or any test
// with Match(context, node).
template <class Match>
class CChildWalk {
public:
  CChildWalk(Xpath::CContext* context, ESiblingWalk walk, Match& match)
      : m_context(context), m_walk(walk), m_match(match) {}

  // The first node from origin that passes, or null.
  Dom::CNode* First(const Dom::CNode* origin) const {
    switch (m_walk) {
    case Children: return Seek(origin->FirstChild());
    case FollowingSiblings: return Seek(origin->NextSibling());
    default: return Seek(origin->PreviousSibling());
    }
  }
  // The next one after node, which passed.
  Dom::CNode* Next(const Dom::CNode* node) const { return Seek(Step(node)); }
  // True when visit(node) is true for a node that passes; the walk stops
  // there.
  template <class F>
  bool Any(const Dom::CNode* origin, F visit) const {
    // One loop per direction: the walks of few children are many.
    if (m_walk == PrecedingSiblings) {
      for (Dom::CNode* node = origin->PreviousSibling(); node; node = node->PreviousSibling()) {
        if (m_match.Match(m_context, node) && visit(node)) return true;
      }
      return false;
    }
    for (Dom::CNode* node = m_walk == Children ? origin->FirstChild() : origin->NextSibling(); node;
         node = node->NextSibling()) {
      if (m_match.Match(m_context, node) && visit(node)) return true;
    }
    return false;
  }

private:
  Dom::CNode* Step(const Dom::CNode* node) const {
    return m_walk == PrecedingSiblings ? node->PreviousSibling() : node->NextSibling();
  }
  Dom::CNode* Seek(Dom::CNode* node) const {
    while (node && !m_match.Match(m_context, node)) node = Step(node);
    return node;
  }

  Xpath::CContext* m_context;
  ESiblingWalk m_walk;
  Match& m_match;
};

} // namespace XpathPrivate
