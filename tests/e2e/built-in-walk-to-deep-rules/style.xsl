<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- A few rules deep below elements that only built-in rules match: the
       text between is copied, and a matched node sees its position and the
       size of its parent's children, in every mode. -->
  <xsl:import href="imported.xsl"/>
  <xsl:output method="xml" omit-xml-declaration="yes"/>
  <xsl:template match="/">
    <out>
      <default><xsl:apply-templates/></default>
      <m><xsl:apply-templates mode="m"/></m>
    </out>
  </xsl:template>
  <xsl:template match="hit">[<xsl:value-of select="concat(@n, ':', position(), '/', last(), ' ', name(..))"/><xsl:apply-imports/><xsl:apply-templates/>]</xsl:template>
  <xsl:template match="g/text()">(g <xsl:value-of select="."/> <xsl:value-of select="position()"/>)</xsl:template>
  <xsl:template match="hit[@n &gt; 2]" mode="m">[m <xsl:value-of select="@n"/>]<xsl:apply-templates mode="m"/></xsl:template>
  <xsl:template match="text()" mode="m"/>
</xsl:stylesheet>
