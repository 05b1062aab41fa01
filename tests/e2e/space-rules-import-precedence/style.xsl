<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:p="urn:p">
<!-- The importing module's rules win over the imported ones, however
     specific the imported tests; at one precedence the specific test wins. -->
<xsl:import href="imported.xsl"/>
<xsl:preserve-space elements="*"/>
<xsl:strip-space elements="keep p:list"/>
<xsl:output method="text"/>
<xsl:template match="/">
  <xsl:for-each select="doc/*">
    <xsl:value-of select="concat(name(), ' ', count(node()), '&#10;')"/>
  </xsl:for-each>
</xsl:template>
</xsl:stylesheet>
