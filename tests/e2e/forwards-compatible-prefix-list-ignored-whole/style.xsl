<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!-- Forwards-compatible mode ignores a prefix list whole when one of its
     tokens is neither a declared prefix nor #default: #default does not make
     out an extension element, z is not excluded from in, and the excluded
     namespaces stay those inherited (y). -->
<xsl:template match="/">
  <result>
    <out xsl:version="2.0" xsl:extension-element-prefixes="#default p:q"><x/></out>
    <wrap xmlns:y="urn:y" xsl:exclude-result-prefixes="y">
      <in xmlns:z="urn:z" xsl:version="2.0" xsl:exclude-result-prefixes="z #all"/>
    </wrap>
  </result>
</xsl:template>
</xsl:stylesheet>
