#pragma once
// Running a template rule: whether it matches a node, and its instantiation
// by xsl:apply-templates (or a built-in rule's walk) and by xsl:call-template.
namespace XsltPrivate {

class CContext;
class CExpandedName;
class CMatchContext;
class CParamList;
class CTemplate;

// Whether the template matches the match context's node in the mode (null:
// the default mode), with the priority it matches with.
bool MatchTemplate(const CTemplate& rule, CMatchContext& matchContext, const CExpandedName* mode, double& priority);
// Sets the context's current template rule, binds the parameters from the
// caller's list and runs the content.
void ExecuteTemplate(CTemplate& rule, CContext& context, const CParamList& parameters);
// The same for xsl:call-template: the current template rule stays the
// caller's, so xsl:apply-imports in the called template goes on from the
// rule that matched.
void CallTemplate(const CTemplate& rule, CContext& context, const CParamList& parameters);
void BindTemplateParams(const CTemplate& rule, CContext& context, const CParamList& parameters);

} // namespace XsltPrivate
