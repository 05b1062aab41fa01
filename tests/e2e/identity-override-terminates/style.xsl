<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- An override deep below elements the identity rule copies ends the run. -->
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
  </xsl:template>
  <xsl:template match="c[@n = 3]">
    <xsl:message terminate="yes">stopping at <xsl:value-of select="concat(@n, ' ', position(), '/', last())"/></xsl:message>
  </xsl:template>
</xsl:stylesheet>
