<?xml version="1.0"?>
<!-- An attribute in the namespace of xmlns declarations is refused as an
     attribute named xmlns is: a recoverable error, and the attribute is not
     written, so the result stays well-formed with namespaces. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/">
  <out>
    <xsl:attribute name="spam" namespace="http://www.w3.org/2000/xmlns/">eggs</xsl:attribute>
    <xsl:attribute name="p:spam" namespace="{'http://www.w3.org/2000/xmlns/'}">eggs</xsl:attribute>
    <xsl:attribute name="xmlns">eggs</xsl:attribute>
    <xsl:attribute name="kept">yes</xsl:attribute>
  </out>
</xsl:template>
</xsl:stylesheet>
