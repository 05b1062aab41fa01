<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- Asked only when no rule of the importing module can match. -->
  <xsl:template match="comment()">[comment <xsl:value-of select="."/>]</xsl:template>
  <xsl:template match="text()">[imported <xsl:value-of select="."/>]</xsl:template>
  <xsl:template match="node()" mode="all">{<xsl:value-of select="position()"/>/<xsl:value-of select="last()"/>}</xsl:template>
</xsl:stylesheet>
