<?xml version="1.0"?>
<!-- An attribute's prefix never binds again a namespace the element carries,
     here s on the copy of e, inherited from r: the attribute takes another
     prefix, and the copied value "s:int" still names urn:s. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="r">
  <xsl:copy><xsl:apply-templates/></xsl:copy>
</xsl:template>
<xsl:template match="e">
  <xsl:copy>
    <xsl:attribute name="s:c" namespace="urn:z">v</xsl:attribute>
    <xsl:copy-of select="@t"/>
  </xsl:copy>
</xsl:template>
</xsl:stylesheet>
