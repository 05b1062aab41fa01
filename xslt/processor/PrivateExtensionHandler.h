/*
 * Declares the handler that owns the registered extension packages and the per-run container of
 * their contexts. Each keeps a vector of namespace URI and reference pairs, searched from the
 * front.
 */
#pragma once
// The registry of extension packages made by the implementation factory, and
// the package contexts of one run.
#include <vector>

#include "xslt/base/ExtensionHandler.h"

namespace XsltPrivate {

class CPrivateExtensionHandler : public Xslt::CExtensionHandler {
public:
  CPrivateExtensionHandler();
  ~CPrivateExtensionHandler() override;

  Core::XInterface<Xslt::CTopLevelExtensionContext> CreateTopLevelExtensionContext() override;
  bool IsElementAvailable(Core::StringView namespaceUri, Core::StringView localName) override;
  Core::XInterface<Xslt::CExtensionElement> CreateInstruction(Xslt::CExtensionStaticContext* staticContext) override;
  bool IsFunctionAvailable(Core::StringView namespaceUri, Core::StringView localName) override;
  Core::XInterface<Xslt::CExtensionFunction> GetFunction(Core::StringView namespaceUri,
                                                         Core::StringView localName) override;
  void AddPackage(Xslt::CExtensionPackage* package) override;
  Xslt::CExtensionPackage* FindPackage(Core::StringView namespaceUri) override;

private:
  // The URI copied at registration, compared on every lookup instead of asking the package.
  struct CPackage {
    Core::String namespaceUri;
    Core::XInterface<Xslt::CExtensionPackage> package;
  };

  // An earlier entry shadows any later one with the same URI in every lookup.
  std::vector<CPackage> m_packages;  // in registration order
};

class CPrivateTopLevelExtensionContext : public Xslt::CTopLevelExtensionContext {
public:
  CPrivateTopLevelExtensionContext();
  ~CPrivateTopLevelExtensionContext() override;

  void Add(Core::String namespaceUri, Core::XInterface<Xslt::CExtensionPackageContext> context);

  void StartAll(bool flag) override;
  void FinishAll() override;
  Xslt::CExtensionPackageContext* FindPackageContext(Core::StringView namespaceUri) override;

private:
  // One entry per registered package, copied entry by entry from m_packages; its context may be
  // null.
  struct CPackageContext {
    Core::String namespaceUri;
    Core::XInterface<Xslt::CExtensionPackageContext> context;
  };

  std::vector<CPackageContext> m_contexts;  // in the registry's order
};

} // namespace XsltPrivate
