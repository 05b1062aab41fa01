<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!-- Every element's namespace nodes in axis order, with a union that sorts
     them by document order, then an identity copy whose output declares
     them. -->
<xsl:output method="xml" indent="no"/>
<xsl:template match="/">
  <out>
    <xsl:for-each select="//*">
      <xsl:value-of select="name()"/>
      <xsl:text>:</xsl:text>
      <xsl:for-each select="namespace::*">
        <xsl:text> </xsl:text>
        <xsl:value-of select="concat(position(), '[', name(), ']', .)"/>
      </xsl:for-each>
      <xsl:text> |</xsl:text>
      <xsl:for-each select="namespace::*[last()] | namespace::xml | namespace::*[1] | namespace::*[2]">
        <xsl:value-of select="concat(' ', name())"/>
      </xsl:for-each>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
    <xsl:apply-templates/>
    <xsl:copy-of select="/*/*[2]"/>
  </out>
</xsl:template>
<xsl:template match="*">
  <xsl:copy><xsl:copy-of select="namespace::*"/><xsl:apply-templates/></xsl:copy>
</xsl:template>
</xsl:stylesheet>
