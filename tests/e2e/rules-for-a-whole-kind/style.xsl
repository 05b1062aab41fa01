<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- Rules that match every node of a kind, with and without content, in
       this module and in an imported one, beside built-in rules. -->
  <xsl:import href="imported.xsl"/>
  <xsl:output method="xml" omit-xml-declaration="yes"/>
  <xsl:template match="/">
    <out>
      <default><xsl:apply-templates/></default>
      <quiet><xsl:apply-templates mode="quiet"/></quiet>
      <positions><xsl:apply-templates mode="positions"/></positions>
      <all><xsl:apply-templates select="//a | //c" mode="all"/></all>
      <none><xsl:apply-templates mode="none"/></none>
    </out>
  </xsl:template>
  <!-- Only the text of b: the other text goes to the imported rule. -->
  <xsl:template match="b/text()">[b <xsl:value-of select="."/>]</xsl:template>
  <xsl:template match="processing-instruction()"/>
  <xsl:template match="text()" mode="quiet"/>
  <xsl:template match="text()" mode="positions">(<xsl:value-of select="position()"/> of <xsl:value-of select="last()"/>)</xsl:template>
  <xsl:template match="comment() | processing-instruction()" mode="positions">[<xsl:value-of select="name()"/>]</xsl:template>
  <xsl:template match="d" mode="quiet">[d]<xsl:apply-templates mode="quiet"/></xsl:template>
</xsl:stylesheet>
