<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- A parameter given as a fragment whose content binds, after a selected
       one: a failure in the content names the instruction in it. -->
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:call-template name="t">
      <xsl:with-param name="a" select="1"/>
      <xsl:with-param name="p">
        <xsl:variable name="y" select="2"/>
        <xsl:value-of select="$y"/>
        <xsl:value-of select="document('x', 2)"/>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>
  <xsl:template name="t">
    <xsl:param name="p"/>
    <xsl:value-of select="$p"/>
  </xsl:template>
</xsl:stylesheet>
