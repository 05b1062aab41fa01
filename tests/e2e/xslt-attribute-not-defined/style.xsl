<?xml version="1.0"?>
<!-- An XSLT element takes only the plain attributes it defines (a mistyped
     one would be silently ignored); attributes of other namespaces stay free. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:my="urn:my">
  <xsl:template match="/" my:note="fine">
    <out>
      <xsl:value-of select="1" slect="2"/>
    </out>
  </xsl:template>
</xsl:stylesheet>
